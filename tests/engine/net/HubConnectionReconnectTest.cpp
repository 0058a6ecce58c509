/*
 * Checks how a hub connection reacts to loss, silence and timeouts, and when it tries again. A
 * typical test sets a policy, connects fully, drops the socket, moves the loop's clock and then
 * scripts the replies to each new attempt. The policy lists the wait in seconds before each
 * attempt, and an empty entry or the end of the list stops the attempts. Checks on either side of
 * a deadline, such as 0.9 s and 1.1 s for a delay of 1 s, show that a timer fires neither early
 * nor late.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/net/HubConnectionFixture.h"

using Engine::HubConnectionState;
using TestSupport::HubConnectionFixture;

namespace {

class HubConnectionReconnectTest : public HubConnectionFixture {
protected:
    // Compares the whole text including RS, so handshakes and invocations on the same socket are
    // not counted.
    size_t Pings(const TestSupport::FakeWebSocketFactory::Socket& socket) const {
        size_t n = 0;
        for (auto& s : socket.sent) n += s == std::string(R"({"type":6})") + RS ? 1 : 0;
        return n;
    }
};

TEST_F(HubConnectionReconnectTest, EmptyPolicyEndsWithTheLoss) {
    // With no policy set, a loss gives one error event and goes straight to Closed.
    Make();
    ConnectFully();
    Socket().Drop("connection reset");
    EXPECT_EQ(events, (std::vector<std::string>{"connected", "error:WebSocket closed: connection reset"}));
    EXPECT_EQ(hub->State(), HubConnectionState::Closed);
    loop.Step(5);
    // The one request is the first negotiation; five seconds brought no other.
    EXPECT_EQ(http.Count(), 1u);
}

TEST_F(HubConnectionReconnectTest, ALossReconnectsOnceWithOneReconnectingAndOneReconnected) {
    Make();
    hub->SetReconnectPolicy({0.0, 1.0, 1.0, 2.0, std::nullopt});
    ConnectFully();
    Socket().Drop("connection reset");
    EXPECT_EQ(hub->State(), HubConnectionState::Reconnecting);
    EXPECT_EQ(events.back(), "reconnecting:WebSocket closed: connection reset");
    // A zero delay still needs the loop to run before the attempt can be relied on to have
    // started.
    loop.Frames(2);
    ASSERT_TRUE(PendingNegotiation().has_value());
    AnswerNegotiate(R"({"negotiateVersion":1,"connectionId":"second","connectionToken":"t2"})");
    // A first connect would show Negotiating here; an attempt after a loss stays Reconnecting
    // until its handshake is accepted.
    EXPECT_EQ(hub->State(), HubConnectionState::Reconnecting);
    OpenAndHandshake();
    EXPECT_EQ(hub->State(), HubConnectionState::Connected);
    // The id comes from the new negotiation, not from the lost connection.
    EXPECT_EQ(hub->ConnectionId(), "second");
    EXPECT_EQ(events, (std::vector<std::string>{"connected", "reconnecting:WebSocket closed: connection reset",
                                                "reconnected"}));
    std::string result;
    hub->Invoke("Join", "{}", [&](const std::string& r) { result = r; }, nullptr);
    // This is the hub's first Invoke, so its id is 0. Socket() now returns the second socket, so
    // the reply shows that calls work on the new connection.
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
    // At 0.9 s the 1 s delay is still running; the next step brings it to 1.1 s.
    loop.Step(0.9);
    EXPECT_FALSE(PendingNegotiation().has_value());
    loop.Step(0.2);
    ASSERT_TRUE(PendingNegotiation().has_value());
    AnswerNegotiate();
    Socket().Drop("refused");  // attempt 2 fails before its handshake; the policy has no third delay
    // The three events are connected, reconnecting and this error. The failed first attempt raised
    // none of its own, and the final failure is reported as an error without a closed event as
    // well.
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
    hub->SetReconnectPolicy({0.0, 0.0});  // two attempts per loss
    ConnectFully();
    // Each round uses both delays: attempt 1 gets a 503 and attempt 2 succeeds. If the count were
    // carried over, the second round would start with both delays spent and close at the loss.
    for (int episode = 0; episode < 3; ++episode) {
        SCOPED_TRACE(episode);
        Socket().Drop();
        loop.Frames(2);
        AnswerNegotiate("busy", 503);  // the first attempt of every episode fails
        loop.Frames(2);
        ASSERT_TRUE(PendingNegotiation().has_value()) << events.back();
        AnswerNegotiate();
        OpenAndHandshake();
        ASSERT_EQ(hub->State(), HubConnectionState::Connected);
    }
    EXPECT_EQ(CountEvents("reconnecting"), 3u);
    EXPECT_EQ(CountEvents("reconnected"), 3u);
    EXPECT_EQ(CountEvents("error") + CountEvents("closed"), 0u);
}

// One loss of an established connection, then a scripted course of its reconnection: the events that
// follow "connected" (each given by its beginning) and the state it is left in.
TEST_F(HubConnectionReconnectTest, ReconnectionCourses) {
    using Script = std::function<void()>;
    // expected leaves out the leading "connected", and state is read two frames after the script
    // has ended.
    struct Case {
        const char* name;
        Engine::HubReconnectPolicy policy;
        Script afterLoss;
        std::vector<std::string> expected;
        HubConnectionState state;
        bool stopInsideReconnecting = false;
    };
    const std::string loss = "reconnecting:WebSocket closed: connection reset";
    const Case cases[] = {
        {"first delay none", {std::nullopt, 1.0}, [] {}, {"error:WebSocket closed: connection reset"},
         HubConnectionState::Closed},
        {"none in the middle of the policy", {0.0, std::nullopt, 1.0},
         [this] {
             loop.Frames(2);
             AnswerNegotiate("busy", 503);
             // Three seconds would be enough for the 1 s delay listed after the empty entry, so
             // the entry ends the policy and is not skipped. The error counts the one attempt made
             // and carries its cause.
             loop.Step(3);
         },
         {loss, "error:Reconnection failed after 1 attempts: Negotiation failed. Status Code: 503"},
         HubConnectionState::Closed},
        {"handshake error reply during a reconnect", {0.0, 1.0},
         [this] {
             loop.Frames(2);
             AnswerNegotiate();
             Socket().Open();
             // A refused handshake spends this attempt only. The next delay is 1 s, so the
             // connection stays Reconnecting and raises nothing further.
             Socket().Receive(std::string(R"({"error":"Handshake was canceled."})") + RS);
         },
         {loss}, HubConnectionState::Reconnecting},
        {"drop after the socket opened during a reconnect", {0.0, 1.0},
         [this] {
             loop.Frames(2);
             AnswerNegotiate();
             Socket().Open();
             // A drop before the handshake reply is treated the same way: no second reconnecting
             // event, since the loss is still the same one.
             Socket().Drop("refused");
         },
         {loss}, HubConnectionState::Reconnecting},
        {"stop during the reconnect handshake", {0.0, 1.0},
         [this] {
             loop.Frames(2);
             AnswerNegotiate();
             Socket().Open();
             hub->StartClose();
             loop.Frames(2);
             // This reply would have completed the handshake, but after StartClose it must produce
             // neither reconnected nor a second closed.
             Socket().Receive(std::string("{}") + RS);  // a late reply to the stopped attempt
             loop.Step(3);
         },
         {loss, "closed"}, HubConnectionState::Closed},
        {"stop from inside the reconnecting event", {0.0, 1.0},
         [this] {
             // Long enough for both delays of the policy to pass, so a negotiation would show if
             // the stop had not ended the attempts.
             loop.Step(3);
             EXPECT_FALSE(PendingNegotiation().has_value());
         },
         {loss, "closed"}, HubConnectionState::Closed, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case so that index 0 is this connection's own "connected".
        events.clear();
        Make();
        hub->SetReconnectPolicy(c.policy);
        ConnectFully();
        Engine::Subscription stopper;
        if (c.stopInsideReconnecting) {
            // Closes the connection while it is still raising the event for the loss, before any
            // attempt has been made.
            stopper = hub->OnReconnecting().Subscribe([this](const std::string&) { hub->StartClose(); });
        }
        Socket().Drop("connection reset");
        c.afterLoss();
        loop.Frames(2);
        // Each event begins with its expected text.
        std::vector<std::string> after(events.begin() + 1, events.end());
        ASSERT_EQ(after.size(), c.expected.size()) << ::testing::PrintToString(after);
        // rfind with position 0 returns 0 just when the text begins with the expected part, so the
        // cases may leave out the endings.
        for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].rfind(c.expected[i], 0), 0u) << after[i];
        EXPECT_EQ(hub->State(), c.state);
        EXPECT_EQ(CountEvents("reconnected"), 0u);
        stopper.Dispose();
        // Some cases end while still Reconnecting. Closing and running two frames lets them finish
        // before the hub is released and the next case begins.
        hub->StartClose();
        loop.Frames(2);
        hub.reset();
    }
}

TEST_F(HubConnectionReconnectTest, DropDuringTheFirstHandshakeFailsTheConnectWithoutReconnecting) {
    Make();
    // The policy covers the loss of an established connection. Here the handshake was never
    // accepted, so the drop is a plain connect failure and the delays go unused.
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
    // Drop() without a text gives the same loss text as Drop("connection reset"), as the events
    // below show.
    Socket().Drop();
    loop.Step(1);
    hub->StartClose();
    // Runs from 1 s to 11 s after the loss, well past the 5 s delay, so a timer left running would
    // have sent a second negotiation.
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
    // The index is kept so that the same call can be looked up again once it has been cancelled.
    auto negotiation = PendingNegotiation();
    ASSERT_TRUE(negotiation.has_value());
    hub->StartClose();
    // Checked before the loop runs again: StartClose cancels the request at once, while the closed
    // event may take a frame.
    EXPECT_TRUE(http.Calls()[*negotiation].cancelled);
    loop.Frames(2);
    EXPECT_EQ(events.back(), "closed");
    EXPECT_EQ(CountEvents("reconnected"), 0u);
}

TEST_F(HubConnectionReconnectTest, PingsFollowOurOwnSilence) {
    Make();
    hub->SetPingInterval(4);
    // Nothing is received for over 11 s here; the long timeout keeps that silence from ending the
    // connection.
    hub->SetServerTimeout(1000);
    ConnectFully();
    loop.Step(3.9);
    EXPECT_EQ(Pings(Socket()), 0u);
    loop.Step(0.2);
    EXPECT_EQ(Pings(Socket()), 1u);
    // Anything we send moves the next ping.
    loop.Step(2);
    hub->Invoke("Join", "{}", nullptr, nullptr);
    // The invocation went out at 6.1 s, so the ping is due at 10.1 s. Counted from the first ping
    // at about 4 s, it would have come near 8 s and failed the next check.
    loop.Step(3.9);
    EXPECT_EQ(Pings(Socket()), 1u);
    loop.Step(0.2);
    EXPECT_EQ(Pings(Socket()), 2u);
    // Changed on the live connection.
    hub->SetPingInterval(1);
    // The last ping left at about 10.1 s and the clock reaches 11.25 s, so one ping fits the new
    // interval. Under the old one the next would be due near 14.1 s.
    loop.Step(1.05);
    EXPECT_EQ(Pings(Socket()), 3u);
}

TEST_F(HubConnectionReconnectTest, ServerPingsKeepItAliveAndSilencePastTheTimeoutLosesIt) {
    Make();
    hub->SetServerTimeout(15);
    ConnectFully();
    // Twelve steps of 5 s make a minute, four times the timeout, so each received ping must
    // restart the wait.
    for (int i = 0; i < 12; ++i) {
        loop.Step(5);
        Socket().Receive(std::string(R"({"type":6})") + RS);
    }
    EXPECT_EQ(hub->State(), HubConnectionState::Connected);
    const auto before = hub->LastMessageTime();
    loop.Step(14.9);
    EXPECT_EQ(hub->State(), HubConnectionState::Connected);
    // Waiting alone does not move this time; it stays at the last ping received.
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
    // One second of silence already exceeds the new limit, so the loss must follow now and not at
    // the deadline set earlier.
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
    // The timeout also cancels the negotiation that was still unanswered.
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
    // The timeout ends attempt 1, and the zero delay starts attempt 2 within the same step.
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
    // The time already spent counts: 1 s is past the new limit, so the connect fails on the next
    // frame.
    hub->SetConnectTimeout(0.002);
    loop.Frames(1);
    ASSERT_EQ(CountEvents("error"), 1u);
}

TEST_F(HubConnectionReconnectTest, LastMessageTimeFollowsTheServer) {
    Make();
    const auto start = loop.Clock().LocalNow();
    ConnectFully();
    // ConnectFully does not step the clock, so the handshake reply carries the starting time.
    EXPECT_EQ(hub->LastMessageTime(), start);
    loop.Step(3);
    Socket().Receive(std::string(R"({"type":6})") + RS);
    EXPECT_EQ(hub->LastMessageTime(), loop.Clock().LocalNow());
    EXPECT_GT(hub->LastMessageTime(), start);
}

}  // namespace
