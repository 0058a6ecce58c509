/*
 * Drives the fake hub connection by hand and checks that it behaves as gateway code expects. The
 * first test walks it through initial, connecting, connected and reconnecting, with calls made in
 * each phase that matters. The second checks the path of a server invocation, which passes the
 * message handlers before it reaches the handler for its target.
 */
#include <gtest/gtest.h>

#include "tests/support/FakeHubConnection.h"
#include "tests/support/StreamRecorder.h"
#include "tests/support/TestLoop.h"

using Engine::HubConnectionState;
using TestSupport::FakeHubConnection;
using TestSupport::FakeHubConnectionFactory;

// The fake stands in for the real connection in every hub gateway test, so it must keep the same contract:
// state moves with the events, invoking while not connected fails at once, a drop fails pending calls.
TEST(FakeHubConnection, FollowsTheConnectionContract) {
    TestSupport::TestLoop loop;
    FakeHubConnectionFactory factory;
    auto hub = factory.Create("https://hub.test/game?gameId=1");
    // `fake` gives the controls of the same connection that `hub` offers through the interface, so
    // raising an event on one shows in the other.
    auto& fake = factory.Last();
    EXPECT_EQ(hub->State(), HubConnectionState::Initial);

    std::vector<std::string> errors;
    hub->Invoke("Join", "{}", nullptr, [&](const std::string& e) { errors.push_back(e); });
    // No loop frame runs in between, so the error callback must have been called inside Invoke.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Current state: Initial"), std::string::npos);

    TestSupport::StreamRecorder<Engine::Unit> connected(hub->OnConnected());
    hub->StartConnect();
    EXPECT_EQ(fake.startConnectCalls, 1);
    EXPECT_EQ(hub->State(), HubConnectionState::Authenticating);
    fake.RaiseConnected();
    EXPECT_EQ(connected.Count(), 1u);

    std::string result;
    hub->Invoke("Join", R"({"gameId":"g"})", [&](const std::string& r) { result = r; }, nullptr);
    hub->Invoke("move", R"({"move":"Rock"})", nullptr, [&](const std::string& e) { errors.push_back(e); });
    // The Join refused earlier was never queued, so this one takes index 0 and "move" follows it.
    ASSERT_EQ(fake.FindPending("Join"), 0u);
    fake.Reply(0, R"({"status":"ok"})");
    EXPECT_EQ(result, R"({"status":"ok"})");

    TestSupport::StreamRecorder<std::string> reconnecting(hub->OnReconnecting());
    fake.RaiseReconnecting();
    EXPECT_EQ(hub->State(), HubConnectionState::Reconnecting);
    // The first error is the early Join, the second is "move", which was still pending when the
    // connection was lost. The answered Join adds none.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_FALSE(fake.FindPending("move").has_value());
}

TEST(FakeHubConnection, DeliversServerInvocationsThroughMessageHandlersFirst) {
    FakeHubConnection fake;
    std::vector<std::string> seen;
    bool dropAll = false;
    auto m = fake.AddMessageHandler([&](const Engine::HubMessage& message) {
        // The first argument arrives as JSON for an object and as plain text for a string; a null
        // counts as no argument.
        seen.push_back("message " + message.target + " " + message.firstArgument.value_or("<none>"));
        // Returning false stops the message before the On handlers.
        return !dropAll;
    });
    auto h = fake.On("MatchFound", [&](const std::string& args) { seen.push_back("handler " + args); });
    fake.PushInvocation("MatchFound", R"([{"id":1}])");
    fake.PushInvocation("Other", R"(["text"])");
    dropAll = true;
    fake.PushInvocation("MatchFound", R"([null])");
    // "Other" has no handler and the last MatchFound is held back, so "handler" appears once among
    // the four entries.
    EXPECT_EQ(seen, (std::vector<std::string>{"message MatchFound {\"id\":1}", "handler [{\"id\":1}]",
                                              "message Other text", "message MatchFound <none>"}));
}
