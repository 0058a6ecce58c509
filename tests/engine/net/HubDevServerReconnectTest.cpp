/*
 * Breaks live connections on purpose and checks how the reconnect policy answers. Each test sets
 * the policy after Make and before connecting, injects a fault, and pumps until the recorded
 * events show a recovery or an end. The event list proves what the client reported, and the number
 * of negotiations on the server proves how many attempts it really made. Virtual time steps
 * through the policy's delays without real waiting.
 */
#include <gtest/gtest.h>

#include "tests/engine/net/HubDevServerFixture.h"

using Engine::HubConnectionState;
using TestSupport::HubDevServerFixture;

namespace {

// The reconnection scenarios of the official clients, against the loopback server.
class HubDevServerReconnectTest : public HubDevServerFixture {
protected:
    size_t Negotiations() const { return HubState()["negotiations"].size(); }
};

TEST_F(HubDevServerReconnectTest, OffWhenThePolicyIsEmpty) {
    Make(HubUrl());
    ASSERT_TRUE(ConnectAndWait());
    Fault({{"kind", "drop"}});
    ASSERT_TRUE(PumpUntil([&] { return Ended(); }));
    // With no policy set, the loss goes straight to an error: "connected" and "error:..." are the
    // whole history.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].rfind("error:WebSocket closed", 0), 0u) << events[1];
    EXPECT_EQ(Negotiations(), 1u);
}

TEST_F(HubDevServerReconnectTest, OneLossGivesOneReconnectingAndOneReconnected) {
    Make(HubUrl("gameId=g7"));
    // Each number is a delay in seconds before one attempt; the closing nullopt ends the policy
    // and is not an attempt itself.
    hub->SetReconnectPolicy({0.0, 1.0, 1.0, 2.0, std::nullopt});
    ASSERT_TRUE(ConnectAndWait());
    const std::string firstId = hub->ConnectionId();
    Fault({{"kind", "drop"}});
    ASSERT_TRUE(PumpUntil([&] { return Has("reconnected") || Ended(); }));
    // The three events are connected, reconnecting and reconnected, so neither the loss nor the
    // recovery is reported twice.
    EXPECT_EQ(events.size(), 3u);
    EXPECT_EQ(Count("reconnecting"), 1u);
    EXPECT_EQ(Count("reconnected"), 1u);
    EXPECT_NE(hub->ConnectionId(), firstId);
    auto state = HubState();
    // The latest negotiation belongs to the reconnect, which shows that the query of the original
    // address is sent again.
    EXPECT_EQ(state["negotiations"].back()["query"]["gameId"], "g7");
    std::optional<std::string> reply;
    // No error callback is given, so a failed call leaves `reply` empty and the pump below runs
    // into its time limit.
    hub->Invoke("Echo", R"("back")", [&](const std::string& r) { reply = r; }, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return reply.has_value(); }));
    EXPECT_EQ(*reply, "back");
}

TEST_F(HubDevServerReconnectTest, ExhaustedPolicyEndsOnceWithoutReconnected) {
    Make(HubUrl());
    hub->SetReconnectPolicy({0.0, 0.5, std::nullopt});
    ASSERT_TRUE(ConnectAndWait());
    // A count of 0 refuses every negotiation. It has to be in place before the drop, since the
    // first attempt has a delay of 0 and could otherwise succeed.
    Fault({{"kind", "refuseNegotiate"}, {"status", 503}, {"count", 0}});
    Fault({{"kind", "drop"}});
    ASSERT_TRUE(PumpUntil([&] { return Ended(); }));
    EXPECT_EQ(Count("reconnecting"), 1u);
    EXPECT_EQ(Count("reconnected"), 0u);
    EXPECT_EQ(Count("error") + Count("closed"), 1u);
    EXPECT_NE(events.back().find("Reconnection failed after 2 attempts"), std::string::npos) << events.back();
    // One negotiation for the first connect plus the two refused attempts makes 3.
    EXPECT_EQ(Negotiations(), 3u);
    // Five more virtual seconds would expose a stray timer as a fourth negotiation or a second
    // ending.
    loop.Step(5);
    EXPECT_EQ(Negotiations(), 3u);
    EXPECT_EQ(Count("error") + Count("closed"), 1u);
}

TEST_F(HubDevServerReconnectTest, SeveralEpisodesEachStartCountingAgain) {
    Make(HubUrl());
    hub->SetReconnectPolicy({0.0, 0.0});  // two attempts per loss
    ASSERT_TRUE(ConnectAndWait());
    for (int episode = 1; episode <= 3; ++episode) {
        Fault({{"kind", "refuseNegotiate"}, {"status", 503}});  // the first attempt of every episode fails
        Fault({{"kind", "drop"}});
        // `events` is not cleared between episodes, so the expected number of "reconnected" grows
        // with the episode number.
        ASSERT_TRUE(PumpUntil([&] { return Count("reconnected") == static_cast<size_t>(episode) || Ended(); }))
            << episode;
        ASSERT_EQ(hub->State(), HubConnectionState::Connected) << events.back();
    }
    EXPECT_EQ(Count("reconnecting"), 3u);
    EXPECT_FALSE(Ended());
    // One for the first connect and two per episode, one refused and one accepted: 1 + 3 * 2 = 7.
    // If attempts were counted across episodes, the two allowed would be used up after the first.
    EXPECT_EQ(Negotiations(), 7u);
}

TEST_F(HubDevServerReconnectTest, DropDuringTheFirstHandshakeFailsWithoutReconnecting) {
    // Set before connecting so that it hits the first handshake. The policy covers losses of an
    // established connection only, so its two attempts stay unused.
    Fault({{"kind", "dropOnHandshake"}});
    Make(HubUrl());
    hub->SetReconnectPolicy({0.0, 0.0});
    hub->StartConnect();
    ASSERT_TRUE(PumpUntil([&] { return Ended(); }));
    loop.Step(2);
    EXPECT_EQ(events.size(), 1u) << events.back();
    EXPECT_EQ(Count("reconnecting"), 0u);
    EXPECT_EQ(Negotiations(), 1u);
}

TEST_F(HubDevServerReconnectTest, ServerCloseReconnectsOnlyWhenItAllows) {
    struct Case {
        nlohmann::json close;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{{"allowReconnect", true}}, {"connected", "reconnecting:Server closed the connection.", "reconnected"}},
        {{{"allowReconnect", false}}, {"connected", "closed"}},
        {{{"error", "Application server closed the connection."}},
         {"connected", "error:Server returned an error on close: Application server closed the connection."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.close.dump());
        // Clears what the previous case left on the server, as clearing `events` does on the
        // client.
        server.Reset();
        events.clear();
        Make(HubUrl());
        hub->SetReconnectPolicy({0.0});
        ASSERT_TRUE(ConnectAndWait());
        auto fault = c.close;
        fault["kind"] = "close";
        Fault(fault);
        ASSERT_TRUE(PumpUntil([&] { return Has("reconnected") || Ended(); }));
        // The extra frames give a late or repeated event the chance to appear before the full list
        // is compared.
        loop.Frames(10);
        EXPECT_EQ(events, c.expected);
    }
}

TEST_F(HubDevServerReconnectTest, StopDuringAReconnectDelayClosesOnceWithoutReconnected) {
    Make(HubUrl());
    hub->SetReconnectPolicy({5.0});
    ASSERT_TRUE(ConnectAndWait());
    Fault({{"kind", "drop"}});
    ASSERT_TRUE(PumpUntil([&] { return Has("reconnecting"); }));
    // Uses up 1 s of the 5 s delay, so the close arrives while the attempt is still waiting. The
    // later step of 10 s passes the moment at which it would have fired.
    loop.Step(1);
    hub->StartClose();
    ASSERT_TRUE(PumpUntil([&] { return Ended(); }));
    loop.Step(10);
    // The condition never holds, so this pumps for the full 0.3 s of real time to catch anything
    // still on the wire.
    PumpUntil([] { return false; }, 0.3);
    // "reconnecting:" has 13 characters, so substr(13) copies the actual reason into the expected
    // value. The order and number of events are checked, the wording is not.
    EXPECT_EQ(events, (std::vector<std::string>{"connected", "reconnecting:" + events[1].substr(13), "closed"}));
    EXPECT_EQ(Negotiations(), 1u);
}

}  // namespace
