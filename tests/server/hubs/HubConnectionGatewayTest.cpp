// The hub gateways' connections: options, replacement of connection objects, the state signals, slow connection,
// the error dispatch, the intake of server invocations, the notification filter and the authentication hook.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/net/HttpRequest.h"
#include "server/gateway/RedirectAuthenticator.h"
#include "tests/server/hubs/HubRig.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StreamRecorder.h"

namespace HubTests {
namespace {

using Engine::HubConnectionState;
using TestSupport::StreamRecorder;

TEST(HubConnection, ConnectOpensWithTheAppsOptionsAndPolicy) {
    HubRig rig;
    // The tenant has to be set before EnterContest, which opens the game hub: the tenant id is
    // part of the address the connection is created with.
    rig.base.api.SetCurrentTenantId("tenant-7");
    rig.EnterContest();
    auto& hub = rig.GameHub();
    EXPECT_EQ(hub.Address(), "https://api.korvane.test/gameplay/hubs/game/tenant-7?gameId=" + ContestId);
    // In seconds. Pings at 4, 8 and 12 fit into the 15 second server timeout, so a single lost
    // ping does not end the connection.
    EXPECT_DOUBLE_EQ(hub.PingInterval(), 4);
    EXPECT_DOUBLE_EQ(hub.ServerTimeout(), 15);
    EXPECT_DOUBLE_EQ(hub.ConnectTimeout(), 10);
    // The waits in seconds before each reconnection attempt, ended by the empty entry: four
    // attempts after 0, 1, 1 and 2 seconds, so 4 seconds of waiting in all before the hub gives
    // up.
    const Engine::HubReconnectPolicy expected{0.0, 1.0, 1.0, 2.0, std::nullopt};
    EXPECT_EQ(hub.ReconnectPolicy(), expected);
    EXPECT_TRUE(hub.Authenticator());
    EXPECT_EQ(hub.startConnectCalls, 1);

    rig.notification.Connect();
    EXPECT_EQ(rig.NotificationHub().Address(), "https://api.korvane.test/notification/hubs/notification/tenant-7");
}

TEST(HubConnection, StateAndConnectednessFollowTheCurrentObject) {
    HubRig rig;
    // Before the first Connect there is no connection object, and the state queries have to answer
    // without one.
    EXPECT_EQ(rig.gameHub.ConnectionState(), HubConnectionState::Closed);
    EXPECT_FALSE(rig.gameHub.IsConnected());
    EXPECT_EQ(rig.gameHub.Hub(), nullptr);
    rig.EnterContest();
    auto& hub = rig.GameHub();
    EXPECT_TRUE(rig.gameHub.IsConnected());  // connecting counts
    hub.RaiseConnected();
    EXPECT_EQ(rig.gameHub.ConnectionState(), HubConnectionState::Connected);
    hub.RaiseReconnecting();
    EXPECT_TRUE(rig.gameHub.IsConnected());  // reconnecting counts
    // Closing only starts here, as the fake has not raised its end yet. From this moment the
    // gateway no longer counts as connected, although the state is not Closed.
    rig.gameHub.CloseConnection();
    EXPECT_EQ(rig.gameHub.ConnectionState(), HubConnectionState::CloseInitiated);
    EXPECT_FALSE(rig.gameHub.IsConnected());
}

TEST(HubConnection, ConnectWhileConnectedOnlySaysSoUnlessForced) {
    HubRig rig;
    StreamRecorder<Engine::Unit> already(rig.gameHub.OnAlreadyConnected());
    StreamRecorder<uint32_t> disconnected(rig.gameHub.OnDisconnected());
    StreamRecorder<uint32_t> connected(rig.gameHub.OnConnected());
    rig.EnterContest();
    rig.GameHub().RaiseConnected();
    // On an established connection an unforced Connect raises the already-connected signal and
    // creates no second object.
    rig.gameHub.Connect(ContestId, false);
    EXPECT_EQ(already.Count(), 1u);
    EXPECT_EQ(rig.GameHubCount(), 1u);

    // Forced: the old object closes, a new one connects, and the old one's end still reaches the gateway.
    auto& old = rig.GameHub();
    // GameHub() in the rig returns the newest object, so the old one has to be held by reference
    // before this call replaces it.
    rig.gameHub.Connect(ContestId, true);
    EXPECT_EQ(old.startCloseCalls, 1);
    EXPECT_EQ(rig.GameHubCount(), 2u);
    // The end of the old object arrives after its replacement exists. The gateway must still be
    // listening to it, otherwise the disconnection would go uncounted.
    old.RaiseClosed();
    EXPECT_EQ(disconnected.Count(), 1u);
    rig.GameHub().RaiseConnected();
    // One connection from the first object and one from its replacement.
    EXPECT_EQ(connected.Count(), 2u);
}

TEST(HubConnection, ASecondConnectWhileConnectingKeepsTheFirstObjectAttached) {
    HubRig rig;
    StreamRecorder<uint32_t> connected(rig.gameHub.OnConnected());
    rig.EnterContest();
    auto& first = rig.GameHub();
    // IsConnected is already true while connecting, but Connect does not hold back for that: only
    // an established connection gives the already-connected answer. So this unforced call creates
    // a second object and leaves the first one open.
    rig.gameHub.Connect(ContestId, false);
    ASSERT_EQ(rig.GameHubCount(), 2u);
    EXPECT_EQ(first.startCloseCalls, 0);
    first.RaiseConnected();  // the older object's events still count
    EXPECT_EQ(connected.Count(), 1u);
    // Signals come from both objects, but Hub() and with it the state queries refer to the newest.
    EXPECT_EQ(rig.gameHub.Hub(), &rig.GameHub());
}

TEST(HubConnection, SlowConnectionIsSignalledOnceAndRestoredOnlyByTheNextConnection) {
    HubRig rig;
    StreamRecorder<Engine::Unit> slow(rig.gameHub.OnSlowConnectionDetected());
    StreamRecorder<Engine::Unit> restored(rig.gameHub.OnSlowConnectionRestored());
    // Collects both signals in one list, since two separate recorders could not show which came
    // first.
    std::vector<std::string> order;
    auto a = rig.gameHub.OnSlowConnectionRestored().Subscribe([&] { order.push_back("restored"); });
    auto b = rig.gameHub.OnConnected().Subscribe([&] { order.push_back("connected"); });
    rig.EnterContest();
    auto& hub = rig.GameHub();
    hub.RaiseConnected();
    // Together the two steps make 12.1 seconds without a message, so the limit lies between 11.9
    // and 12.1 seconds.
    rig.base.loop.Step(11.9);
    EXPECT_EQ(slow.Count(), 0u);
    rig.base.loop.Step(0.2);
    EXPECT_EQ(slow.Count(), 1u);
    rig.base.loop.Step(20);
    EXPECT_EQ(slow.Count(), 1u);  // once until restored
    // The slow flag outlasts a reconnection within the same object as well as new traffic; only a
    // connected signal clears it.
    hub.RaiseReconnecting();
    hub.RaiseReconnected();
    hub.PushInvocation("Anything", "[1]");
    EXPECT_EQ(restored.Count(), 0u);  // neither a reconnection nor a message restores
    // Drops the entry left by the first connection, so the list holds just what the forced one
    // raises.
    order.clear();
    rig.gameHub.Connect(ContestId, true);
    rig.GameHub().RaiseConnected();
    EXPECT_EQ(restored.Count(), 1u);
    // Restored has to come first, so that a listener to the connected signal no longer finds the
    // connection marked as slow.
    EXPECT_EQ(order, (std::vector<std::string>{"restored", "connected"}));
    // Both callbacks write to the local list, which is destroyed before the rig, so they are ended
    // while it still exists.
    a.Dispose();
    b.Dispose();
}

TEST(HubConnection, ReconnectionsKeepOnePerFrameCheckThatWatchesTheNewestConnection) {
    HubRig rig;
    StreamRecorder<Engine::Unit> slow(rig.gameHub.OnSlowConnectionDetected());
    auto& scheduler = rig.base.loop.Scheduler();
    // The counts are compared with this baseline, because other parts of the rig may have frame
    // callbacks of their own.
    const size_t idle = scheduler.FrameCallbacks();
    rig.EnterContest();
    rig.base.loop.Frames(1);
    const size_t watching = scheduler.FrameCallbacks();
    EXPECT_EQ(watching, idle + 1);
    // If each Connect left its check behind, the count would climb from idle + 1 to idle + 6 over
    // the five rounds. One frame runs before each count, as it did for the first.
    for (int attempt = 0; attempt < 5; ++attempt) {
        rig.gameHub.Connect(ContestId, true);
        rig.base.loop.Frames(1);
        EXPECT_EQ(scheduler.FrameCallbacks(), watching) << "after reconnection " << attempt + 1;
    }
    // The one check follows the newest connection and signals once.
    rig.GameHub().RaiseConnected();
    // Just over the 12 second limit. A second check left from an earlier connection would show up
    // here as a second signal.
    rig.base.loop.Step(12.1);
    EXPECT_EQ(slow.Count(), 1u);
    // Disposing releases it; a later Connect watches again with one check.
    rig.gameHub.Dispose();
    rig.base.loop.Frames(1);
    // Back to the baseline: a callback that stayed registered would keep running for a gateway
    // that has been disposed.
    EXPECT_EQ(scheduler.FrameCallbacks(), idle);
    rig.gameHub.Connect(ContestId, true);
    rig.base.loop.Frames(1);
    EXPECT_EQ(scheduler.FrameCallbacks(), watching);
}

TEST(HubConnection, SimulatedLossShortensTheTimeoutsAndSignalsAtOnce) {
    HubRig rig;
    StreamRecorder<Engine::Unit> slow(rig.gameHub.OnSlowConnectionDetected());
    rig.EnterContest();
    auto& hub = rig.GameHub();
    hub.RaiseConnected();
    // Applies to the live connection at once, without a new Connect. The timeouts drop to 0.002
    // seconds, which is 2 ms.
    rig.gameHub.StartSimulateLostConnection();
    EXPECT_DOUBLE_EQ(hub.ServerTimeout(), 0.002);
    EXPECT_DOUBLE_EQ(hub.ConnectTimeout(), 0.002);
    // One frame is enough for the slow signal here, where a normal connection needs 12 seconds of
    // silence.
    rig.base.loop.Frames(1);
    EXPECT_EQ(slow.Count(), 1u);
    // A new connection keeps the short timeout while the simulation runs.
    rig.gameHub.Connect(ContestId, true);
    // The simulation is a state of the gateway, not of one connection object, so a replacement
    // opened meanwhile starts with the short timeout too.
    EXPECT_DOUBLE_EQ(rig.GameHub().ServerTimeout(), 0.002);
    rig.gameHub.StopSimulateLostConnection();
    // Stopping puts the normal 15 and 10 seconds back on the current object, which was created
    // with the short values.
    EXPECT_DOUBLE_EQ(rig.GameHub().ServerTimeout(), 15);
    EXPECT_DOUBLE_EQ(rig.GameHub().ConnectTimeout(), 10);
}

TEST(HubConnection, ErrorsAreToldApartByTheirText) {
    // The four rows cover three outcomes. The invalid game state reboots and raises neither
    // signal, a close by the application server raises the error signal alone, and the other texts
    // raise the error signal and a disconnection. The 401 text adds a warning to the last outcome.
    struct Case {
        std::string text;
        bool reboots;
        bool errorSignal;
        bool disconnected;
        bool unauthorizedWarning;
    };
    const std::vector<Case> cases = {
        {"Server returned an error on close: The game is not in valid state.", true, false, false, false},
        {"Server returned an error on close: Application server closed the connection", false, true, false, false},
        {"Negotiation failed. Status Code: 401-Unauthorized Message: ", false, true, true, true},
        {"Timeout: no connection within 10 s.", false, true, true, false},
    };
    for (const auto& c : cases) {
        // Each row needs its own rig: the reboot flag and the closed hub of one row would spoil
        // the next.
        HubRig rig;
        TestSupport::LogCapture log;
        StreamRecorder<std::string> errors(rig.gameHub.OnErrorReceived());
        StreamRecorder<uint32_t> disconnected(rig.gameHub.OnDisconnected());
        rig.EnterContest();
        auto& hub = rig.GameHub();
        hub.RaiseConnected();
        hub.RaiseError(c.text);
        EXPECT_EQ(rig.base.reboot.IsRebooting(), c.reboots) << c.text;
        EXPECT_EQ(errors.Count(), c.errorSignal ? 1u : 0u) << c.text;
        // Last() needs at least one recorded value, and the rebooting row has none.
        if (c.errorSignal) {
            EXPECT_EQ(errors.Last(), c.text);
        }
        EXPECT_EQ(disconnected.Count(), c.disconnected ? 1u : 0u) << c.text;
        EXPECT_EQ(log.Contains("Hub returned Unauthorized."), c.unauthorizedWarning) << c.text;
        // The gateway closes the hub itself after an error, also in the row that reports no
        // disconnection. Only the reboot path leaves the hub without a close call.
        EXPECT_EQ(hub.startCloseCalls, c.reboots ? 0 : 1) << c.text;
    }
}

TEST(HubConnection, OnlyRoutineLinesCarryTheHubTag) {
    HubRig rig;
    TestSupport::LogCapture log;
    rig.EnterContest();
    auto& hub = rig.GameHub();
    hub.RaiseConnected();
    // Passes the 12 second limit so that the slow-connection line is written; the error after it
    // brings the warnings.
    rig.base.loop.Step(12.1);
    hub.RaiseError("Negotiation failed. Status Code: 401-Unauthorized Message: ");
    rig.notification.Connect();
    rig.NotificationHub().RaiseConnected();

    std::vector<std::string> texts;
    for (const auto& e : log.entries) texts.push_back(e.text);
    // Compares whole lines, because a substring search for "Connected" would match with and
    // without the tag.
    const auto has = [&](const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    EXPECT_TRUE(has("[Gameplay Hub] Starting connection. pingTimeOut: 15 pingInterval:4")) << log.AllText();
    EXPECT_TRUE(has("[Gameplay Hub] Connected")) << log.AllText();
    EXPECT_TRUE(has("[Gameplay Hub] OnError: Negotiation failed. Status Code: 401-Unauthorized Message: "));
    EXPECT_TRUE(has("[Notification Hub] Connected")) << log.AllText();
    // The slow-connection line, the warnings and the errors stand without the tag.
    EXPECT_TRUE(has("onSlowConnectionDetected")) << log.AllText();
    EXPECT_TRUE(has("Hub returned Unauthorized.")) << log.AllText();
    // Every other component tags its lines, so an untagged line here is the hub's own.
    const auto hubTagged = [](const std::string& text) {
        return text.starts_with("[Gameplay Hub] ") || text.starts_with("[Notification Hub] ");
    };
    size_t untagged = 0;
    for (const auto& e : log.entries) {
        // A warning or error may carry another component's tag but not the hub's. The ones with no
        // bracket at all are counted, so that the check cannot pass on a log without hub warnings.
        if (e.type == Engine::LogType::Warning || e.type == Engine::LogType::Error) {
            EXPECT_FALSE(hubTagged(e.text)) << e.text;
            // Adds 1 when the line does not start with a bracket. The text must not be empty, as
            // front() needs a character.
            untagged += e.text.front() != '[';
        } else if (e.text.front() != '[') {
            EXPECT_EQ(e.text, "onSlowConnectionDetected");
        }
    }
    EXPECT_GE(untagged, 3u);  // the error state, the closing warning and the unauthorized warning
}

TEST(HubConnection, TheIntakePassesOnlyInvocationsWithDataAndNeverPromoPageData) {
    HubRig rig;
    StreamRecorder<MS::MessageData> messages(rig.gameHub.OnMessageReceived());
    rig.EnterContest();
    auto& hub = rig.GameHub();
    hub.RaiseConnected();
    TestSupport::LogCapture log;
    // The data is the first argument alone: a string arrives without its quotes, [5, 6] arrives as
    // "5" with the 6 dropped, and an object arrives as compact JSON text.
    hub.PushInvocation("Tick", R"(["text"])");
    hub.PushInvocation("Count", "[5, 6]");
    hub.PushInvocation("Obj", R"([{"a":1}])");
    // An empty argument list and a null argument both count as no data and raise no message.
    hub.PushInvocation("Empty", "[]");
    hub.PushInvocation("Null", "[null]");
    // This one is recognised by its content, not by its method name. It is kept out of the message
    // stream and also out of the log.
    hub.PushInvocation("Promo", R"([{"kind":"Update Promo Page Data"}])");
    // A ping carries no invocation, so of the seven messages pushed three get through.
    Engine::HubMessage ping;
    ping.type = Engine::HubMessageType::Ping;
    hub.PushMessage(ping);
    ASSERT_EQ(messages.Count(), 3u);
    EXPECT_EQ(messages.values[0], (MS::MessageData{"Tick", "text"}));
    EXPECT_EQ(messages.values[1], (MS::MessageData{"Count", "5"}));
    EXPECT_EQ(messages.values[2], (MS::MessageData{"Obj", R"({"a":1})"}));
    EXPECT_FALSE(log.Contains("Update Promo Page Data"));
    // An invocation that passes is also reported as a Ui event named after its method, with the
    // data as parameter.
    EXPECT_TRUE(rig.base.events.HasWith("Tick", TestSupport::EventRecorder::TelemetryEventType::Ui, "parameterValue",
                                        "text"));

    // Once told to ignore, every invocation is dropped while connection signals go on.
    StreamRecorder<uint32_t> disconnected(rig.gameHub.OnDisconnected());
    rig.gameHub.StartIgnoringReceivedMessages();
    hub.PushInvocation("Tick", R"(["later"])");
    hub.RaiseClosed();
    EXPECT_EQ(messages.Count(), 3u);
    EXPECT_EQ(disconnected.Count(), 1u);
}

TEST(HubConnection, QuitClosesTheGameHubUntilDisposeEndsThatSubscription) {
    {
        // The scope ends this rig before the second part builds its own, so the two loops and quit
        // requests stay apart.
        HubRig rig;
        rig.EnterContest();
        rig.GameHub().RaiseConnected();
        rig.base.loop.Loop().RequestQuit();
        EXPECT_EQ(rig.GameHub().startCloseCalls, 1);
    }
    HubRig rig;
    rig.EnterContest();
    auto& first = rig.GameHub();
    first.RaiseConnected();
    // Dispose does two things here: it closes the current connection and ends the subscription to
    // the quit signal.
    rig.gameHub.Dispose();  // how the contest screens close the game hub
    EXPECT_EQ(first.startCloseCalls, 1);
    rig.gameHub.Connect(ContestId, false);  // a later contest connects as before
    ASSERT_EQ(rig.GameHubCount(), 2u);
    rig.GameHub().RaiseConnected();
    rig.base.loop.Loop().RequestQuit();
    // Connecting again after Dispose does not renew the quit subscription, so this hub receives no
    // close call from the gateway.
    EXPECT_EQ(rig.GameHub().startCloseCalls, 0);
}

TEST(NotificationHub, SignInConnectsAndNotificationsRaiseTheirSignals) {
    HubRig rig;
    // The sign-in alone opens the notification hub; the test makes no Connect call.
    rig.SignIn();
    ASSERT_EQ(rig.NotificationHubCount(), 1u);
    auto& hub = rig.NotificationHub();
    hub.RaiseConnected();
    StreamRecorder<std::optional<Korvane::Entity::GameInfoEntity>> opened(rig.notification.OnLobbyOpened());
    StreamRecorder<std::optional<Korvane::Entity::GameInfoEntity>> starting(rig.notification.OnGameStarting());
    StreamRecorder<MS::NotificationBodyData> started(rig.notification.OnGameStarted());
    StreamRecorder<MS::NotificationBodyData> prize(rig.notification.OnPrizeReceived());
    // The body is wrapped in an array because the intake takes the first argument of the
    // invocation as its data.
    auto push = [&](const std::string& body) { hub.PushInvocation("OnNotificationReceived", "[" + body + "]"); };
    push(NotificationJson("Lobby opened", ContestId));
    push(NotificationJson("Game starting", ContestId, "", false));
    push(NotificationJson("Game started", ContestId, "now"));
    push(NotificationJson("Prize Received", ContestId, "You finished 3rd"));
    push(NotificationJson("Something else", ContestId));
    push(NotificationJson("game started", ContestId));  // types compare exactly
    // Right type, wrong method: only OnNotificationReceived is read as a notification, which is
    // why "Game started" is reported once below.
    hub.PushInvocation("OtherMethod", "[" + NotificationJson("Game started", ContestId) + "]");
    push(R"({"no":"body"})");
    ASSERT_EQ(opened.Count(), 1u);
    ASSERT_TRUE(opened.Last());
    EXPECT_EQ(opened.Last()->Id().ToString(), ContestId);
    ASSERT_EQ(starting.Count(), 1u);
    // Sent with false as its last argument, this notification still raises its signal, but with an
    // empty optional, so subscribers must check before reading the game.
    EXPECT_FALSE(starting.Last().has_value());
    EXPECT_EQ(started.Count(), 1u);
    ASSERT_EQ(prize.Count(), 1u);
    EXPECT_EQ(prize.Last().message, "You finished 3rd");
    // Every notification read is reported, also of an unknown type; unreadable ones are not.
    EXPECT_TRUE(rig.base.events.Has("Something else"));
    EXPECT_TRUE(rig.base.events.Has("game started"));
    EXPECT_EQ(rig.base.events.Count("Game started"), 1u);

    // A second sign-in while connected only says so.
    StreamRecorder<Engine::Unit> already(rig.notification.OnAlreadyConnected());
    rig.SignIn();
    EXPECT_EQ(already.Count(), 1u);
    EXPECT_EQ(rig.NotificationHubCount(), 1u);
}

TEST(NotificationHub, DuringAContestOnlyItsNotificationsPass) {
    HubRig rig;
    rig.SignIn();
    auto& notificationHub = rig.NotificationHub();
    notificationHub.RaiseConnected();
    StreamRecorder<MS::NotificationBodyData> started(rig.notification.OnGameStarted());
    auto push = [&](const std::string& body) {
        notificationHub.PushInvocation("OnNotificationReceived", "[" + body + "]");
    };
    const std::string other = "99999999-9999-9999-9999-999999999999";

    // A game hub that connects with no contest held sets no filter.
    rig.gameHub.Connect(ContestId, false);
    rig.GameHub().RaiseConnected();
    // The filter comes from the held contest and not from the id passed to Connect, so it stays
    // empty here.
    EXPECT_TRUE(rig.notification.GameIdToFilter().IsEmpty());

    rig.EnterContest();
    rig.GameHub().RaiseConnected();
    EXPECT_EQ(rig.notification.GameIdToFilter().ToString(), ContestId);
    // Starts the event count afresh, so the single "Game started" below can only come from the two
    // pushes that follow.
    rig.base.events.Clear();
    push(NotificationJson("Game started", other));
    push(NotificationJson("Game started", ContestId, "", false));  // matched by its contest id member
    EXPECT_EQ(started.Count(), 1u);
    EXPECT_EQ(rig.base.events.Count("Game started"), 1u);  // the dropped one is not reported

    // Loading the dashboard lifts the filter, and the foreign contest dropped above now passes as
    // the second start.
    rig.dashboard.EventLoaded();
    EXPECT_TRUE(rig.notification.GameIdToFilter().IsEmpty());
    push(NotificationJson("Game started", other));
    EXPECT_EQ(started.Count(), 2u);
}

TEST(NotificationHub, TheDashboardConnectsOnlyAHubThatIsNotConnected) {
    HubRig rig;
    // No sign-in has happened, so this hub is opened by the dashboard itself.
    rig.dashboard.EventLoaded();
    ASSERT_EQ(rig.NotificationHubCount(), 1u);
    rig.dashboard.EventLoaded();  // still connecting: counts as connected
    EXPECT_EQ(rig.NotificationHubCount(), 1u);
    rig.NotificationHub().RaiseConnected();
    rig.NotificationHub().RaiseReconnecting();
    rig.dashboard.EventLoaded();
    EXPECT_EQ(rig.NotificationHubCount(), 1u);
    // An error ends the connection for good, unlike the reconnecting state before it, so the next
    // dashboard load opens a second hub.
    rig.NotificationHub().RaiseError("Reconnection failed after 4 attempts");
    rig.dashboard.EventLoaded();
    EXPECT_EQ(rig.NotificationHubCount(), 2u);
}

// ---- The authentication hook ----

struct AuthFixture {
    // The token callback captures this and reads the member at each call, so a test can change the
    // token after construction. For the same reason the fixture must not be copied or moved. The
    // connection is declared before the hook and so exists when the hook receives it.
    explicit AuthFixture(std::string configured = "https://hub.korvane.test/gameplay/hubs/game?gameId=1")
        : connection(std::make_shared<TestSupport::FakeHubConnection>(configured)),
          auth([this] { return token; }, connection, configured) {}
    // Plus, slash and equals sign have to be escaped in a query value, since a bare plus can be
    // read as a space. They become %2B, %2F and %3D.
    std::string token = "tok+en/1=";
    std::shared_ptr<TestSupport::FakeHubConnection> connection;
    Korvane::Gateway::RedirectAuthenticator auth;
};

TEST(RedirectAuthenticator, TheTokenGoesEncodedIntoTheQueryOfTheConfiguredHostOnly) {
    struct Case {
        std::string address;
        std::string expected;
    };
    const std::string enc = "access_token=tok%2Ben%2F1%3D";
    // A wss address matches the https configuration, as both are the secure forms on the same
    // default port. A token already in the query is taken out and the current one is put at the
    // end.
    const std::vector<Case> cases = {
        {"https://hub.korvane.test/gameplay/hubs/game/negotiate?gameId=1&negotiateVersion=1",
         "https://hub.korvane.test/gameplay/hubs/game/negotiate?gameId=1&negotiateVersion=1&" + enc},
        {"https://hub.korvane.test/gameplay/hubs/game", "https://hub.korvane.test/gameplay/hubs/game?" + enc},
        {"wss://hub.korvane.test/gameplay/hubs/game?id=abc", "wss://hub.korvane.test/gameplay/hubs/game?id=abc&" + enc},
        // An earlier token is replaced, never sent twice.
        {"https://hub.korvane.test/h?access_token=old&x=1", "https://hub.korvane.test/h?x=1&" + enc},
        // Another host, another port, or a plain address of a secure configuration gets nothing.
        {"https://elsewhere.test/gameplay/hubs/game", "https://elsewhere.test/gameplay/hubs/game"},
        {"https://hub.korvane.test:8443/h", "https://hub.korvane.test:8443/h"},
        {"http://hub.korvane.test/h", "http://hub.korvane.test/h"},
        {"ws://hub.korvane.test/h", "ws://hub.korvane.test/h"},
        {"not an address", "not an address"},
    };
    AuthFixture f;
    for (const auto& c : cases) EXPECT_EQ(f.auth.PrepareUri(c.address), c.expected) << c.address;
    // Without a token the address comes back unchanged, with no empty access_token parameter
    // added.
    f.token.clear();
    EXPECT_EQ(f.auth.PrepareUri(cases[0].address), cases[0].address);
}

TEST(RedirectAuthenticator, RequestsCarryTheRedirectCountTheNegotiatedBearerAndTheCurrentToken) {
    AuthFixture f;
    f.connection->SetRedirectCount(2);
    Engine::HttpRequest negotiate;
    negotiate.url = "https://hub.korvane.test/gameplay/hubs/game/negotiate?negotiateVersion=1";
    // Nothing has been negotiated yet, so the token travels in the query alone and there is no
    // Authorization header.
    f.auth.PrepareRequest(negotiate);
    EXPECT_EQ(negotiate.headers.Get("x-redirect-count"), "2");
    EXPECT_FALSE(negotiate.headers.Get("Authorization"));
    EXPECT_NE(negotiate.url.find("access_token=tok%2Ben%2F1%3D"), std::string::npos);

    // The token is read at each request: a renewed one is used by the next request.
    f.token = "renewed";
    f.connection->SetNegotiatedAccessToken("negotiated-1");
    Engine::HttpRequest upgrade;
    upgrade.url = "wss://hub.korvane.test/gameplay/hubs/game?id=x";
    // PrepareRequest differs from PrepareUri here: the latter does add the token to a wss address.
    // The negotiated token goes into the header for this request as well.
    f.auth.PrepareRequest(upgrade);
    EXPECT_EQ(upgrade.url, "wss://hub.korvane.test/gameplay/hubs/game?id=x");  // WebSocket addresses are left alone
    EXPECT_EQ(upgrade.headers.Get("Authorization"), "Bearer negotiated-1");
    Engine::HttpRequest again;
    again.url = "https://hub.korvane.test/gameplay/hubs/game/negotiate";
    f.connection->SetNegotiatedAccessToken(std::nullopt);  // remembered from before
    f.auth.PrepareRequest(again);
    // The two tokens are independent: the header keeps the negotiated one after the connection has
    // lost it, while the query follows the current value in the fixture.
    EXPECT_EQ(again.headers.Get("Authorization"), "Bearer negotiated-1");
    EXPECT_NE(again.url.find("access_token=renewed"), std::string::npos);
}

TEST(RedirectAuthenticator, TheGatewayRefusesARedirectToAPlainAddress) {
    HubRig rig;
    TestSupport::LogCapture log;
    rig.EnterContest();
    auto& hub = rig.GameHub();
    // A redirect to another host is accepted as long as the address is secure; what gets refused
    // is the step down to http.
    hub.RaiseRedirected("https://other.test/hub");
    EXPECT_EQ(hub.startCloseCalls, 0);
    hub.RaiseRedirected("http://other.test/hub?access_token=leak");
    EXPECT_EQ(hub.startCloseCalls, 1);
    // The refused address carries a token in its query, so the gateway must not write the address
    // in full to the log.
    EXPECT_FALSE(log.Contains("leak"));
    // The gateway's token reaches the hook from the token store at each call.
    rig.base.api.SetAccessToken("later-token");
    // The hub was created before this token was set, so finding it here shows that the hook holds
    // no copy from connection time.
    EXPECT_NE(hub.PrepareUri(hub.Address()).find("access_token=later-token"), std::string::npos);
}

}  // namespace
}  // namespace HubTests
