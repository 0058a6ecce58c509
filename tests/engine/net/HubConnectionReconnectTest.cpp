#include <gtest/gtest.h>

#include "tests/engine/net/HubConnectionFixture.h"

using Engine::HubConnectionState;
using TestSupport::HubConnectionFixture;

namespace {

class HubConnectionReconnectTest : public HubConnectionFixture {
protected:
    size_t Pings(const TestSupport::FakeWebSocketFactory::Socket& socket) const {
        size_t n = 0;
        for (auto& s : socket.sent) n += s == std::string(R"({"type":6})") + RS ? 1 : 0;
        return n;
    }
};

TEST_F(HubConnectionReconnectTest, EmptyPolicyEndsWithTheLoss) {
    Make();
    ConnectFully();
    Socket().Drop("connection reset");
    EXPECT_EQ(events, (std::vector<std::string>{"connected", "error:WebSocket closed: connection reset"}));
    EXPECT_EQ(hub->State(), HubConnectionState::Closed);
    loop.Step(5);
    EXPECT_EQ(http.Count(), 1u);
}

TEST_F(HubConnectionReconnectTest, ALossReconnectsOnceWithOneReconnectingAndOneReconnected) {
    Make();
    hub->SetReconnectPolicy({0.0, 1.0, 1.0, 2.0, std::nullopt});
    ConnectFully();
    Socket().Drop("connection reset");
    EXPECT_EQ(hub->State(), HubConnectionState::Reconnecting);
    EXPECT_EQ(events.back(), "reconnecting:WebSocket closed: connection reset");
    loop.Frames(2);
    ASSERT_TRUE(PendingNegotiation().has_value());
    AnswerNegotiate(R"({"negotiateVersion":1,"connectionId":"second","connectionToken":"t2"})");
    EXPECT_EQ(hub->State(), HubConnectionState::Reconnecting);
    OpenAndHandshake();
    EXPECT_EQ(hub->State(), HubConnectionState::Connected);
    EXPECT_EQ(hub->ConnectionId(), "second");
    EXPECT_EQ(events, (std::vector<std::string>{"connected", "reconnecting:WebSocket closed: connection reset",
                                                "reconnected"}));
    std::string result;
    hub->Invoke("Join", "{}", [&](const std::string& r) { result = r; }, nullptr);
    Socket().Receive(std::string(R"({"type":3,"invocationId":"0","result":"again"})") + RS);
    EXPECT_EQ(result, "again");
}

TEST_F(HubConnectionReconnectTest, ExhaustedPolicyClosesOnceAfterWaitingEachDelay) {
    Make();
    hub->SetReconnectPolicy({0.0, 1.0, std::nullopt});
    ConnectFully();
    Socket().Drop();
    loop.Frames(2);
    AnswerNegotiate("busy", 503);  // attempt 1 fails; the next waits 1 s
    loop.Step(0.9);
    EXPECT_FALSE(PendingNegotiation().has_value());
    loop.Step(0.2);
    ASSERT_TRUE(PendingNegotiation().has_value());
    AnswerNegotiate();
    Socket().Drop("refused");  // attempt 2 fails before its handshake; the policy has no third delay
    ASSERT_EQ(CountEvents("error"), 1u);
    EXPECT_NE(events.back().find("Reconnection failed after 2 attempts"), std::string::npos) << events.back();
    EXPECT_EQ(CountEvents("reconnecting"), 1u);
    EXPECT_EQ(CountEvents("reconnected"), 0u);
    EXPECT_EQ(CountEvents("closed"), 0u);
    EXPECT_EQ(hub->State(), HubConnectionState::Closed);
    loop.Step(10);
    EXPECT_EQ(events.size(), 3u);
    EXPECT_FALSE(PendingNegotiation().has_value());
}

TEST_F(HubConnectionReconnectTest, EachEpisodeCountsAttemptsFromZero) {
    Make();
    hub->SetReconnectPolicy({0.0});  // one attempt per loss
    ConnectFully();
    for (int episode = 0; episode < 3; ++episode) {
        Socket().Drop();
        loop.Frames(2);
        AnswerNegotiate();
        OpenAndHandshake();
        EXPECT_EQ(hub->State(), HubConnectionState::Connected) << episode;
    }
    EXPECT_EQ(CountEvents("reconnecting"), 3u);
    EXPECT_EQ(CountEvents("reconnected"), 3u);
}

TEST_F(HubConnectionReconnectTest, DropDuringTheFirstHandshakeFailsTheConnectWithoutReconnecting) {
    Make();
    hub->SetReconnectPolicy({0.0, 1.0});
    hub->StartConnect();
    AnswerNegotiate();
    Socket().Open();
    Socket().Drop("connection reset");
    EXPECT_EQ(events, (std::vector<std::string>{"error:WebSocket closed: connection reset"}));
    loop.Step(3);
    EXPECT_EQ(http.Count(), 1u);
}

TEST_F(HubConnectionReconnectTest, StopDuringAReconnectDelayClosesOnceWithoutReconnected) {
    Make();
    hub->SetReconnectPolicy({5.0});
    ConnectFully();
    Socket().Drop();
    loop.Step(1);
    hub->StartClose();
    loop.Step(10);
    EXPECT_EQ(events, (std::vector<std::string>{"connected", "reconnecting:WebSocket closed: connection reset",
                                                "closed"}));
    EXPECT_EQ(http.Count(), 1u);
}

TEST_F(HubConnectionReconnectTest, StopDuringAReconnectAttemptCancelsIt) {
    Make();
    hub->SetReconnectPolicy({0.0});
    ConnectFully();
    Socket().Drop();
    loop.Frames(2);
    auto negotiation = PendingNegotiation();
    ASSERT_TRUE(negotiation.has_value());
    hub->StartClose();
    EXPECT_TRUE(http.Calls()[*negotiation].cancelled);
    loop.Frames(2);
    EXPECT_EQ(events.back(), "closed");
    EXPECT_EQ(CountEvents("reconnected"), 0u);
}

TEST_F(HubConnectionReconnectTest, PingsFollowOurOwnSilence) {
    Make();
    hub->SetPingInterval(4);
    hub->SetServerTimeout(1000);
    ConnectFully();
    loop.Step(3.9);
    EXPECT_EQ(Pings(Socket()), 0u);
    loop.Step(0.2);
    EXPECT_EQ(Pings(Socket()), 1u);
    // Anything we send moves the next ping.
    loop.Step(2);
    hub->Invoke("Join", "{}", nullptr, nullptr);
    loop.Step(3.9);
    EXPECT_EQ(Pings(Socket()), 1u);
    loop.Step(0.2);
    EXPECT_EQ(Pings(Socket()), 2u);
    // Changed on the live connection.
    hub->SetPingInterval(1);
    loop.Step(1.05);
    EXPECT_EQ(Pings(Socket()), 3u);
}

TEST_F(HubConnectionReconnectTest, ServerPingsKeepItAliveAndSilencePastTheTimeoutLosesIt) {
    Make();
    hub->SetServerTimeout(15);
    ConnectFully();
    for (int i = 0; i < 12; ++i) {
        loop.Step(5);
        Socket().Receive(std::string(R"({"type":6})") + RS);
    }
    EXPECT_EQ(hub->State(), HubConnectionState::Connected);
    const auto before = hub->LastMessageTime();
    loop.Step(14.9);
    EXPECT_EQ(hub->State(), HubConnectionState::Connected);
    EXPECT_EQ(hub->LastMessageTime(), before);
    loop.Step(0.2);
    EXPECT_EQ(hub->State(), HubConnectionState::Closed);
    EXPECT_EQ(events.back(), "error:Server timeout elapsed without receiving a message from the server.");
}

TEST_F(HubConnectionReconnectTest, ShorterServerTimeoutOnALiveConnectionTakesEffectAtOnce) {
    Make();
    hub->SetReconnectPolicy({0.0});
    ConnectFully();
    loop.Step(1);
    hub->SetServerTimeout(0.002);
    loop.Frames(2);
    EXPECT_EQ(hub->State(), HubConnectionState::Reconnecting);
    EXPECT_EQ(events.back(), "reconnecting:Server timeout elapsed without receiving a message from the server.");
}

TEST_F(HubConnectionReconnectTest, ConnectTimeoutEndsAFirstConnectAndCountsAsAFailedReconnection) {
    Make();
    hub->SetConnectTimeout(10);
    hub->StartConnect();
    loop.Step(9.9);
    EXPECT_TRUE(events.empty());
    loop.Step(0.2);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("Timeout"), std::string::npos) << events[0];
    EXPECT_TRUE(http.Calls()[0].cancelled);

    // During reconnection, a silent server handshake uses up one attempt.
    events.clear();
    Make();
    hub->SetConnectTimeout(10);
    hub->SetReconnectPolicy({0.0, 0.0, std::nullopt});
    ConnectFully();
    Socket().Drop();
    loop.Frames(2);
    AnswerNegotiate();
    Socket().Open();  // no handshake reply
    loop.Step(10.1);
    ASSERT_TRUE(PendingNegotiation().has_value());  // attempt 2
    EXPECT_EQ(hub->State(), HubConnectionState::Reconnecting);
    AnswerNegotiate();
    OpenAndHandshake();
    EXPECT_EQ(events.back(), "reconnected");
}

TEST_F(HubConnectionReconnectTest, ShorterConnectTimeoutDuringAConnectTakesEffectAtOnce) {
    Make();
    hub->StartConnect();
    loop.Step(1);
    hub->SetConnectTimeout(0.002);
    loop.Frames(1);
    ASSERT_EQ(CountEvents("error"), 1u);
}

TEST_F(HubConnectionReconnectTest, LastMessageTimeFollowsTheServer) {
    Make();
    const auto start = loop.Clock().LocalNow();
    ConnectFully();
    EXPECT_EQ(hub->LastMessageTime(), start);
    loop.Step(3);
    Socket().Receive(std::string(R"({"type":6})") + RS);
    EXPECT_EQ(hub->LastMessageTime(), loop.Clock().LocalNow());
    EXPECT_GT(hub->LastMessageTime(), start);
}

}  // namespace
