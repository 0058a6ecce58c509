/*
 * Checks the parts a player passes between the launch and the dashboard: the version check that
 * wipes stored preferences, the fading background hands, the splash's choice of the next view and
 * the router that follows it. The first two run on bare objects, the splash and router tests on a
 * full client start against the test server. What links the latter is a signal sent when the
 * splash is done: the rig notes for each one whether the dashboard was already showing, so its
 * entries count the signals and prove the order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/MemoryPreferences.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ParticleSystem.h"
#include "frame/delivery/decoration/ParticleFader.h"
#include "home/delivery/BackgroundHandsView.h"
#include "home/delivery/IPushPermissionScreen.h"
#include "home/delivery/PreferencesClearer.h"
#include "home/delivery/SplashView.h"
#include "tests/home/StartUpRig.h"
#include "tests/support/SceneRig.h"

namespace HomeTests {
namespace {

using Korvane::Delivery::PreferencesClearer;

// Versions are compared as text and not by order, so a downgrade or a trailing space wipes just as
// an upgrade does.
TEST(PreferencesClearerTest, AnotherVersionTextWipesEverythingAndTheFirstRunOnlyRecordsIt) {
    struct Case {
        const char* name;
        std::optional<std::string> lastVersion;
        bool wiped;
    };
    const Case cases[] = {
        {"first run", std::nullopt, false}, {"same version", "1.4.2", false}, {"upgrade", "1.4.1", true},
        {"downgrade", "1.5.0", true},       {"same number, other text", "1.4.2 ", true},
        {"empty text", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::MemoryPreferences preferences;
        // Stands for everything else in the store: whether this key survives tells whether the
        // wipe took place.
        preferences.SetString("RefreshToken", "kept-or-not");
        // A missing key and an empty text are different cases: the first is a first run and keeps
        // the data, the second counts as another version and wipes it.
        if (c.lastVersion) preferences.SetString(PreferencesClearer::LastVersionKey, *c.lastVersion);
        PreferencesClearer clearer;
        clearer.Setup(preferences, "1.4.2");
        clearer.CheckVersion();
        EXPECT_EQ(preferences.HasKey("RefreshToken"), !c.wiped);
        // The current version has to be written after the wipe, otherwise it would be erased with
        // the rest and the next launch would look like a first run.
        EXPECT_EQ(preferences.GetString(PreferencesClearer::LastVersionKey), "1.4.2");
        EXPECT_FALSE(clearer.IsNewerVersionThanLastInstalled());
    }
}

class BackgroundHandsTest : public ::testing::Test, public TestSupport::SceneRig {};

TEST_F(BackgroundHandsTest, ShowAndHideFadeOnlyOnAChangeOfState) {
    Engine::Scene& scene = BuildScene("Hands", [](Engine::Scene&) {});
    auto& root = scene.CreateRoot("Hands");
    auto& hands = root.AddComponent<Korvane::Delivery::Views::BackgroundHandsView>();
    auto& system = root.CreateChild("Emitter").AddComponent<Engine::ParticleSystem>();
    auto& fader = system.Object().AddComponent<Korvane::Delivery::ParticleFader>();
    fader.Initialize();
    hands.faders.push_back(&fader);

    hands.Hide();
    EXPECT_FALSE(system.IsEmitting()) << "a Hide before any Show does nothing";
    EXPECT_FALSE(fader.IsFading());
    hands.Show();
    EXPECT_TRUE(system.IsEmitting());
    // One second outlasts the fade, so a fade seen after the next Show could only be a new one.
    loop.Step(1);
    EXPECT_FALSE(fader.IsFading());
    hands.Show();
    EXPECT_FALSE(fader.IsFading()) << "shown already: no second fade";
    hands.Hide();
    EXPECT_TRUE(fader.IsFading());
    // Hide starts a fade first and the emitter stops at its end, hence the step before the check.
    loop.Step(1);
    EXPECT_FALSE(system.IsEmitting()) << "the hiding fade ends with the effect stopped";
}

// The push-permission screen as the splash sees it.
class PushScreen final : public Korvane::Delivery::Views::IPushPermissionScreen {
public:
    bool due = false;
    std::vector<int> countdowns;
    bool ShouldShowView() override { return due; }
    void CountdownLogins(int logins) override { countdowns.push_back(logins); }
};

class SplashLeavesOnceTest : public StartUpRig {};

TEST_F(SplashLeavesOnceTest, ThePushScreenIsShownOnlyWhenDueAndASkippedOneCountsTheSignInDown) {
    for (bool due : {false, true}) {
        SCOPED_TRACE(due);
        // Forgets the identity of the previous pass, so both passes begin with a fresh
        // registration.
        server.Reset();
        server.Post("/identity", {{"autoRegister", true}});
        PushScreen push;
        push.due = due;
        Start();
        ASSERT_TRUE(PumpUntil([] { return View("SplashView") != nullptr; }));
        auto* splash = ViewAs<Korvane::Delivery::Views::SplashView>("SplashView");
        ASSERT_NE(splash, nullptr);
        // Must be set while the splash is still waiting, before it chooses the next view. The
        // screen lives on this pass's stack, so Stop has to end the client before the pass does.
        splash->pushNotificationsView = &push;
        auto* notification = splash->segueToNotification;
        auto* dashboard = splash->segueToDash;
        ASSERT_TRUE(PumpUntil([&] { return splash->IsAnimatingOut(); })) << logs.AllText();
        // A second caller (a late avatar answer, another sign-in) changes nothing.
        splash->ShowNextViewAfterAutoLogin();
        loop.Step(1);
        // One signal in spite of the second call above: leaving the splash happens once.
        EXPECT_EQ(dashboardShownAtSignal.size(), 1u);
        // A skipped screen is told of the sign-in once, with a count of 0; a screen that is due is
        // shown and counts nothing.
        EXPECT_EQ(push.countdowns, due ? std::vector<int>{} : std::vector<int>{0});
        EXPECT_EQ(Reached("DashboardView"), !due);
        EXPECT_EQ(notification->TargetViewId, "PushNotificationsView");
        EXPECT_EQ(dashboard->TargetViewId, "DashboardView");
        if (due) {
            EXPECT_TRUE(Reached("PushNotificationsView")) << "the push screen was shown";
        }
        Stop();
    }
}

TEST_F(SplashLeavesOnceTest, TheRouterSendsASignedInPlayerToTheDashboardAfterTheSignalAndNobodyElse) {
    server.Post("/identity", {{"autoRegister", true}});
    StoreBeforeStart({{"AskedPush", "1"}});  // asked before: the splash goes on to the dashboard
    Start();
    ASSERT_TRUE(PumpUntil([] { return Reached("DashboardView"); })) << logs.AllText();
    // The single false says that the dashboard was not yet showing when the signal came, so the
    // router acted after it.
    EXPECT_EQ(dashboardShownAtSignal, std::vector<bool>{false});

    // Back from a contest: "Boot" loads again with the player still signed in.
    scenes.LoadScene(Korvane::Scenes::ClientScenes::Boot);
    // Waiting for the second signal first ties the dashboard check that follows to this pass and
    // not to the first visit.
    ASSERT_TRUE(PumpUntil([this] { return dashboardShownAtSignal.size() == 2; })) << logs.AllText();
    ASSERT_TRUE(PumpUntil([] { return Reached("DashboardView"); })) << logs.AllText();
    EXPECT_EQ(dashboardShownAtSignal, (std::vector<bool>{false, false}));
    EXPECT_EQ(Grants().size(), 1u) << "no new sign-in";
    EXPECT_FALSE(ViewAs<Korvane::Delivery::Views::SplashView>("SplashView")->InitialSetupDone());
}

}  // namespace
}  // namespace HomeTests
