/*
 * Checks how focus, pause and quit notifications from the application loop become signals,
 * telemetry events and a stopped or running game clock. The fixture wires a login object to the
 * detector, and recorders count what the detector emits. Focus changes count only after a sign-in,
 * so tests call SignIn before Leave and Return when they expect signals. The last test drives the
 * separate wake-up signal, which needs only the loop and can be held back for some seconds.
 */
#include <gtest/gtest.h>

#include "server/gateway/AccountServerGateway.h"
#include "server/interactor/AppWakeUp.h"
#include "server/interactor/DetectApplicationEvents.h"
#include "server/interactor/LoginUser.h"
#include "tests/support/FakeUserGateway.h"
#include "tests/server/ServerRig.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StreamRecorder.h"

namespace {

using ServerTests::ServerRig;

class FocusEvents : public ::testing::Test {
protected:
    // The recorders are members, so they have already subscribed when this body runs and miss
    // nothing that Setup or Initialize might emit. The account gateway is set up before the login
    // that uses it, and the login before the detector that depends on it.
    FocusEvents() {
        account.Setup(rig.api, rig.settings);
        login.Setup(account, user, rig.api, nullptr);
        login.Initialize();
        detect.Setup(login, rig.bus, rig.loop.Loop());
        detect.Initialize();
    }
    // Stores a token that is valid for another 600 seconds, so the automatic login succeeds
    // through the access token; the telemetry list further down starts with that event.
    void SignIn() {
        rig.prefs.SetString("AccessToken", "a");
        rig.prefs.SetString("RefreshToken", "r");
        rig.prefs.SetInt("AccessTokenExpireTime", rig.NowEpoch() + 600);
        login.AutomaticLogin({}, {});
    }
    // A trip to the background: both notifications, as the engine sends them.
    void Leave() {
        rig.loop.Loop().SetFocus(false);
        rig.loop.Loop().SetPaused(true);
    }
    void Return() {
        rig.loop.Loop().SetPaused(false);
        rig.loop.Loop().SetFocus(true);
    }

    // Members are destroyed in reverse order, so the rig must stay first: the objects below hold
    // on to its loop, bus and settings.
    ServerRig rig;
    TestSupport::LogCapture log;
    TestSupport::FakeUserGateway user;
    Korvane::Gateway::AccountServerGateway account;
    Korvane::Interactor::LoginUser login;
    Korvane::Interactor::DetectApplicationEvents detect;
    TestSupport::StreamRecorder<Engine::Unit> lost{detect.OnAppLostFocusWhileLoggedIn()};
    TestSupport::StreamRecorder<Engine::Unit> gained{detect.OnAppGainedFocusWhileLoggedIn()};
    TestSupport::StreamRecorder<Engine::Unit> quit{detect.OnAppGWillQuit()};
};

TEST_F(FocusEvents, BeforeTheFirstSignInNothingButTheLog) {
    Leave();
    Return();
    EXPECT_EQ(lost.Count() + gained.Count(), 0u);
    EXPECT_EQ(rig.events.Count(), 0u);
    EXPECT_EQ(rig.loop.Time().TimeScale(), 1);
    EXPECT_TRUE(log.Contains("[Focus] It should sent App lost focus but is ignoring"));
    EXPECT_TRUE(log.Contains("[Focus] It should sent App gain focus but is ignoring"));
}

TEST_F(FocusEvents, SignedInTripToTheBackgroundStopsGameTime) {
    SignIn();
    int fired = 0;
    auto timer = rig.loop.Scheduler().After(1.0, [&] { ++fired; });
    Leave();
    EXPECT_EQ(lost.Count(), 2u);  // both notifications feed the same handler
    EXPECT_EQ(rig.loop.Time().TimeScale(), 0);
    // With the scale at 0 these 5 seconds add no game time, so the 1-second timer still has its
    // full second to run and fires only in the 1.01 step after the return.
    rig.loop.Step(5);
    EXPECT_EQ(fired, 0);  // game-time timers stand still
    Return();
    EXPECT_EQ(gained.Count(), 2u);
    EXPECT_EQ(rig.loop.Time().TimeScale(), 1);
    rig.loop.Step(1.01);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(rig.events.Names(),
              (std::vector<std::string>{"onLoggedInByAccessToken", "Lost focus", "Lost focus", "Gained focus", "Gained focus"}));
    EXPECT_TRUE(rig.events.HasWith("Lost focus", Korvane::Entity::Telemetry::TelemetryEventType::Ui, "parameterValue", "Lost focus"));
}

TEST_F(FocusEvents, IgnoringLostFocusKeepsTimeRunningButGainedStillFires) {
    SignIn();
    detect.StartIgnoreLostFocus();
    Leave();
    EXPECT_EQ(lost.Count(), 0u);
    EXPECT_EQ(rig.loop.Time().TimeScale(), 1);
    // The ignore switch covers lost focus only, so both gained signals arrive while it is still
    // on.
    Return();
    EXPECT_EQ(gained.Count(), 2u);
    EXPECT_EQ(rig.events.Count("Gained focus"), 2u);
    detect.EndIgnoreFocus();
    Leave();
    // Two, not four: the notifications ignored earlier are dropped, not replayed when ignoring
    // ends.
    EXPECT_EQ(lost.Count(), 2u);
    EXPECT_TRUE(log.Contains("[Focus] Ignore events started"));
    EXPECT_TRUE(log.Contains("[Focus] Ignore events ended"));
}

TEST_F(FocusEvents, QuitIsSignalledOnceAndDisposeStopsListening) {
    rig.loop.Loop().RequestQuit();
    // Quit is signalled although nobody has signed in yet, unlike the focus signals.
    EXPECT_EQ(quit.Count(), 1u);
    EXPECT_TRUE(log.Contains("[Focus] App will Quit"));
    SignIn();
    detect.Dispose();
    Leave();
    EXPECT_EQ(lost.Count(), 0u);
    EXPECT_EQ(rig.loop.Time().TimeScale(), 1);
}

TEST(AppWakeUpTest, GainedFocusWakesUpUnlessHeldBack) {
    ServerRig rig;
    Korvane::Interactor::AppWakeUp wake;
    wake.Setup(rig.loop.Loop());
    wake.Initialize();
    TestSupport::StreamRecorder<uint32_t> awoken(wake.OnAwoken());
    rig.loop.Loop().SetFocus(false);
    rig.loop.Loop().SetFocus(true);
    EXPECT_EQ(awoken.values, (std::vector<uint32_t>{0}));
    wake.PauseEventForSeconds(5);
    rig.loop.Step(4.9);
    // Focus is already true here, yet setting it again counts as a gain. This one falls at 4.9 of
    // 5 seconds and is lost: the count after the pause is 2, where a replay would make it 3.
    rig.loop.Loop().SetFocus(true);
    EXPECT_EQ(awoken.Count(), 1u);
    rig.loop.Step(0.2);
    rig.loop.Loop().SetFocus(true);
    EXPECT_EQ(awoken.Count(), 2u);
    // Overlapping pauses: the first to end releases the signal.
    wake.PauseEventForSeconds(1);
    wake.PauseEventForSeconds(3);
    // At 1.1 seconds the 3-second pause still has 1.9 to go, but the gain below gets through.
    rig.loop.Step(1.1);
    rig.loop.Loop().SetFocus(true);
    EXPECT_EQ(awoken.Count(), 3u);
    wake.Dispose();
}

}  // namespace
