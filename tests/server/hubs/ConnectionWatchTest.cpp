// The connection watch: the reachability check, loss and regain from the hubs, the game-hub watchdog and the
// connection-lost overlay with its timing rules.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Screen.h"
#include "frame/delivery/views/ViewScaffold.h"
#include "server/delivery/ConnectionLostView.h"
#include "server/delivery/DebugShowGameHubStatus.h"
#include "server/delivery/DebugShowNotificationHubStatus.h"
#include "tests/server/hubs/HubRig.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StreamRecorder.h"

namespace HubTests {
namespace {

using TestSupport::StreamRecorder;
using Type = TestSupport::EventRecorder::TelemetryEventType;

TEST(CheckConnection, OfflineWritesOpenTheConnectionDialogWithTheRightButton) {
    HubRig rig;
    EXPECT_TRUE(rig.checkConnection.IsInternetConnectionAllowedIfNotShowPopUp(nullptr));
    EXPECT_TRUE(rig.dialog.shown.empty());

    for (auto reach : {Engine::NetworkReachability::ReachableViaCarrierDataNetwork,
                       Engine::NetworkReachability::ReachableViaLocalAreaNetwork}) {
        rig.reachability.value = reach;
        EXPECT_TRUE(rig.checkConnection.IsInternetConnectionAllowed());
    }
    rig.reachability.value = Engine::NetworkReachability::NotReachable;
    EXPECT_FALSE(rig.checkConnection.IsInternetConnectionAllowed());
    EXPECT_FALSE(rig.checkConnection.IsInternetConnectionAllowedIfNotShowPopUp(nullptr));
    EXPECT_EQ(rig.dialog.Last().title, "Connection error");
    EXPECT_EQ(rig.dialog.Last().message, "Unable to connect.\nCheck your internet connection\n");
    EXPECT_EQ(rig.dialog.Last().button, "Ok");
    EXPECT_TRUE(rig.dialog.Last().hideOnClick);
    rig.dialog.Click();  // without a callback: nothing to run

    int retries = 0;
    EXPECT_FALSE(rig.checkConnection.IsInternetConnectionAllowedIfNotShowPopUp([&] { ++retries; }));
    EXPECT_EQ(rig.dialog.Last().button, "Try again");
    rig.dialog.Click();
    EXPECT_EQ(retries, 1);
}

TEST(CheckConnection, HubDropsAreLossesUntilTheContestEndsAndAnyConnectionRegains) {
    HubRig rig;
    StreamRecorder<Engine::Unit> lost(rig.checkConnection.OnConnectionLost());
    StreamRecorder<Engine::Unit> regained(rig.checkConnection.OnConnectionRegained());
    StreamRecorder<Engine::Unit> gameLost(rig.checkConnection.OnGameHubConnectionLostWhileInContest());
    StreamRecorder<Engine::Unit> notificationLost(rig.checkConnection.OnNotificationHubConnectionLostWhileInContest());
    rig.SignIn();
    rig.NotificationHub().RaiseConnected();
    rig.EnterContest();
    rig.GameHub().RaiseConnected();
    EXPECT_EQ(regained.Count(), 0u);  // no loss outstanding

    rig.GameHub().RaiseClosed();
    EXPECT_EQ(gameLost.Count(), 1u);
    EXPECT_EQ(lost.Count(), 1u);
    EXPECT_TRUE(rig.checkConnection.WasDisconnectedInLastState());
    rig.gameHub.Connect(ContestId, true);
    rig.GameHub().RaiseClosed();  // a second drop before the game hub came back: no second loss
    EXPECT_EQ(lost.Count(), 1u);

    // The notification hub connecting regains, although the game hub is still down.
    rig.notification.Connect(std::nullopt, true);
    rig.NotificationHub().RaiseConnected();
    EXPECT_EQ(regained.Count(), 1u);
    EXPECT_FALSE(rig.checkConnection.WasDisconnectedInLastState());

    // Elimination ends the contest: drops are no losses until the next battle is found.
    rig.gameHub.Connect(ContestId, true);
    rig.GameHub().RaiseConnected();
    rig.PushGame("GameOver", "{}");
    rig.GameHub().RaiseClosed();
    rig.NotificationHub().RaiseClosed();
    EXPECT_EQ(lost.Count(), 1u);
    EXPECT_EQ(notificationLost.Count(), 0u);
    rig.gameHub.Connect(ContestId, true);
    rig.GameHub().RaiseConnected();
    rig.PushGame("MatchFound", MatchChangedJson());
    rig.GameHub().RaiseClosed();
    EXPECT_EQ(lost.Count(), 2u);

    // The receive operations end the contest too.
    HubRig other;
    StreamRecorder<Engine::Unit> otherLost(other.checkConnection.OnConnectionLost());
    other.EnterContest();
    other.GameHub().RaiseConnected();
    other.checkConnection.ReceiveGameFinishedFromGameStatus();
    other.GameHub().RaiseClosed();
    EXPECT_EQ(otherLost.Count(), 0u);
}

TEST(GameHubWatchdog, SignalsEveryThirdSecondWithoutAGameHubDuringAContest) {
    HubRig rig;
    StreamRecorder<Engine::Unit> signals(rig.watchdog.OnNoConnectionToGameHubDetected());
    rig.base.loop.Step(5);  // signed out and no contest: nothing counts
    EXPECT_EQ(signals.Count(), 0u);
    rig.SignIn();
    rig.base.loop.Step(5);  // signed in, no contest held
    EXPECT_EQ(signals.Count(), 0u);
    rig.active.SetActiveGame(TestContest(rig.base.loop.Clock()));
    rig.base.loop.Step(2);
    EXPECT_EQ(signals.Count(), 0u);
    rig.base.loop.Step(1);  // third tick
    EXPECT_EQ(signals.Count(), 1u);
    EXPECT_TRUE(rig.base.events.HasWith("No connection to gameHub detected", Type::Network, "parameterValue",
                                        "No connection to gameHub detected"));
    rig.base.loop.Step(6);
    EXPECT_EQ(signals.Count(), 3u);  // ticks 6 and 9

    // One tick with the hub connected resets the count.
    rig.base.loop.Step(2);
    rig.gameHub.Connect(ContestId, false);
    rig.base.loop.Step(1);
    rig.GameHub().RaiseClosed();
    rig.base.loop.Step(2);
    EXPECT_EQ(signals.Count(), 3u);
    rig.base.loop.Step(1);
    EXPECT_EQ(signals.Count(), 4u);

    // Ticks without a valid contest keep the count as it is.
    rig.base.loop.Step(2);
    rig.active.SetActiveGame(std::nullopt);
    rig.base.loop.Step(5);
    rig.active.SetActiveGame(TestContest(rig.base.loop.Clock()));
    rig.base.loop.Step(1);
    EXPECT_EQ(signals.Count(), 5u);
}

// ---- The connection-lost overlay ----

class ConnectionLostViewTest : public ::testing::Test {
protected:
    ConnectionLostViewTest() {
        Engine::Screen::Reset();
        scenes.Register("watch", "scenes/watch.scene", [this](Engine::Scene&) {
            Engine::GameObject& object = Engine::GameObject::Create("ConnectionLostView");
            Korvane::Delivery::Views::ViewScaffold<Korvane::Delivery::ConnectionLostView> scaffold(object, nullptr);
            view = &scaffold.GetView();
            indicator = &scaffold.Content().CreateChild("NoConnection");
            view->noConnectionPopUp = indicator;
            view->Setup(rig.notification, rig.gameHub, rig.login, rig.appEvents, rig.active, rig.dialog, rig.base.bus,
                        rig.watchdog, rig.base.loop.Loop());
        });
        scenes.LoadSceneNow("watch");
        rig.base.loop.Frames(1);
    }

    void Step(double seconds) { rig.base.loop.Step(seconds); }
    // Signs in and connects the notification hub, then lets `seconds` pass.
    void SignedInAndConnected(double seconds = 2) {
        rig.SignIn();
        rig.NotificationHub().RaiseConnected();
        Step(seconds);
    }
    bool Shown() const { return indicator->ActiveSelf(); }

    HubRig rig;
    Engine::SceneManager scenes{rig.base.loop.Loop()};
    Korvane::Delivery::ConnectionLostView* view = nullptr;
    Engine::GameObject* indicator = nullptr;
};

TEST_F(ConnectionLostViewTest, StartsVisibleOnTopWithTheIndicatorHidden) {
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(view->GetCamera()->Enabled());
    EXPECT_TRUE(view->FirstCanvas()->Enabled());
    EXPECT_TRUE(view->GetRaycaster()->Enabled());
}

TEST_F(ConnectionLostViewTest, ANotificationHubLossInTheFirstSecondReconnectsSilently) {
    SignedInAndConnected(0);
    rig.EnterContest();
    rig.GameHub().RaiseConnected();
    const size_t gameHubs = rig.GameHubCount();
    rig.base.loop.Loop().SetFocus(false);  // away while signed in: the foreground time starts again
    rig.base.loop.Loop().SetFocus(true);
    Step(0.5);
    TestSupport::LogCapture logs;
    rig.NotificationHub().RaiseClosed();
    // The text exactly, after the view's bracketed tag.
    const std::string said = "OnDisconnected, timeInAppForeground:0.5";
    size_t lines = 0;
    for (const auto& entry : logs.entries) lines += entry.text == said || entry.text.ends_with("] " + said) ? 1 : 0;
    EXPECT_EQ(lines, 1u) << logs.AllText();
    EXPECT_TRUE(rig.base.events.Has("Disconnected"));
    EXPECT_TRUE(rig.base.events.Has("autoConnectFromBackground"));
    EXPECT_EQ(rig.NotificationHubCount(), 2u);
    EXPECT_EQ(rig.GameHubCount(), gameHubs + 1);  // the held contest's hub is reconnected with a forced close
    EXPECT_TRUE(rig.dialog.shown.empty());
}

TEST_F(ConnectionLostViewTest, ALaterLossAsksThePlayerAndTryAgainReconnectsAfterAShortWait) {
    SignedInAndConnected(1.0);
    rig.NotificationHub().RaiseClosed();
    ASSERT_EQ(rig.dialog.shown.size(), 1u);
    const auto& shown = rig.dialog.Last();
    EXPECT_EQ(shown.title, "Connection error");
    EXPECT_EQ(shown.button, "Try again");
    EXPECT_TRUE(shown.withSpinner);
    EXPECT_EQ(rig.NotificationHubCount(), 1u);
    rig.dialog.Click();
    Step(0.25);
    EXPECT_EQ(rig.NotificationHubCount(), 1u);
    Step(0.1);
    EXPECT_EQ(rig.NotificationHubCount(), 2u);  // no contest held: only the notification hub
    EXPECT_EQ(rig.GameHubCount(), 0u);
    EXPECT_TRUE(rig.base.events.Has("autoConnectInForeground"));
    // The dialog closes once the notification hub is connected again.
    EXPECT_TRUE(rig.dialog.open);
    rig.NotificationHub().RaiseConnected();
    EXPECT_FALSE(rig.dialog.open);
}

TEST_F(ConnectionLostViewTest, SlowConnectionShowsTheIndicatorForAtLeastItsMinimumTime) {
    SignedInAndConnected(2);
    EXPECT_TRUE(view->HasBeenLoggedIn());
    auto& hub = rig.NotificationHub();
    auto silentFor = [&](int seconds) {
        hub.SetLastMessageTime(rig.base.loop.Clock().LocalNow() - std::chrono::seconds(seconds));
    };
    silentFor(11);
    Step(0.5);
    EXPECT_FALSE(Shown());
    Step(0.6);  // 12 s of silence
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(rig.base.events.Has("Slow connection detected"));
    Step(0.4);
    hub.RaiseConnected();  // restored 0.4 s after it was detected
    EXPECT_TRUE(rig.base.events.Has("Slow connection restored"));
    EXPECT_TRUE(Shown());
    Step(1.05);
    EXPECT_TRUE(Shown());
    Step(0.1);  // 1.1 s after the restore
    EXPECT_FALSE(Shown());

    // A restore after the minimum time hides at once.
    silentFor(20);
    Step(0.1);
    ASSERT_TRUE(Shown());
    Step(1.2);
    hub.RaiseConnected();
    EXPECT_FALSE(Shown());

    // A new detection cancels a pending hide.
    silentFor(20);
    Step(0.1);
    Step(0.2);
    hub.RaiseConnected();  // hide pending for 1.1 s
    silentFor(20);
    Step(0.1);  // detected anew
    EXPECT_TRUE(Shown());
    Step(2);
    EXPECT_TRUE(Shown());
}

TEST_F(ConnectionLostViewTest, SlowConnectionIsIgnoredEarlyAfterSignInOrWhileNotConnected) {
    rig.SignIn();
    rig.NotificationHub().RaiseConnected();
    Step(0.5);
    rig.NotificationHub().SetLastMessageTime(rig.base.loop.Clock().LocalNow() - std::chrono::seconds(20));
    Step(0.1);  // detected within the first second after the sign-in
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(rig.base.events.Has("Slow connection detected"));

    HubRig& r = rig;
    r.NotificationHub().RaiseConnected();  // restores the flag
    Step(2);
    r.NotificationHub().RaiseReconnecting();  // not Connected: a detection now is ignored too
    r.base.events.Clear();
    r.NotificationHub().SetLastMessageTime(r.base.loop.Clock().LocalNow() - std::chrono::seconds(20));
    Step(0.1);
    EXPECT_FALSE(r.base.events.Has("Slow connection detected"));
}

TEST_F(ConnectionLostViewTest, ErrorsAndReconnectingShowTheIndicatorOnlyAfterTheFirstSecond) {
    rig.SignIn();
    rig.NotificationHub().RaiseConnected();
    rig.notification.Connect(std::nullopt, true);
    rig.NotificationHub().RaiseReconnecting();  // within the first second: nothing shows
    EXPECT_FALSE(Shown());
    Step(1.2);
    rig.NotificationHub().RaiseReconnecting();
    EXPECT_TRUE(Shown());
    rig.NotificationHub().RaiseReconnected();
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(rig.base.events.Has("Reconnected"));
    rig.NotificationHub().RaiseError("Negotiation failed");
    EXPECT_TRUE(Shown());
    // A sign-in while connected hides and says so.
    rig.notification.Connect();
    rig.NotificationHub().RaiseConnected();
    rig.SignIn();
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(rig.base.events.Has("Already connected"));
}

TEST_F(ConnectionLostViewTest, TheWatchdogOpensTheDialogAndBattlesCloseIt) {
    SignedInAndConnected(1);
    rig.EnterContest();
    rig.GameHub().RaiseConnected();
    rig.GameHub().RaiseClosed();
    Step(3);
    ASSERT_FALSE(rig.dialog.shown.empty());
    EXPECT_TRUE(rig.dialog.Last().withSpinner);
    EXPECT_TRUE(rig.dialog.open);
    rig.gameHub.Connect(ContestId, true);
    rig.GameHub().RaiseConnected();
    rig.PushGame("MatchFound", MatchChangedJson());
    EXPECT_FALSE(rig.dialog.open);

    // A dialog shown to be hidden by its own button stays.
    rig.dialog.Show("You Won!", "", "Ok", nullptr, true);
    rig.PushGame("MatchStateChange", MatchChangedJson());
    EXPECT_TRUE(rig.dialog.open);
}

TEST(DebugHubStatus, TheOverlaysSwitchThemselvesOffWhenInjected) {
    HubRig rig;
    Engine::Screen::Reset();
    Engine::SceneManager scenes{rig.base.loop.Loop()};
    Engine::GameObject* game = nullptr;
    Engine::GameObject* notification = nullptr;
    scenes.Register("debug", "scenes/debug.scene", [&](Engine::Scene&) {
        game = &Engine::GameObject::Create("GameHubStatus");
        game->AddComponent<Korvane::Delivery::DebugShowGameHubStatus>().Setup(rig.gameHub);
        notification = &Engine::GameObject::Create("NotificationHubStatus");
        notification->AddComponent<Korvane::Delivery::DebugShowNotificationHubStatus>().Setup(rig.notification);
    });
    scenes.LoadSceneNow("debug");
    EXPECT_FALSE(game->ActiveSelf());
    EXPECT_FALSE(notification->ActiveSelf());
}

}  // namespace
}  // namespace HubTests
