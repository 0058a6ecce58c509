/*
 * Runs the whole app against a scripted development server and follows what a settings action sets
 * off: the request, the reboot and the next sign-in. Each test signs in through StartSignedIn,
 * triggers an action on the page, answers the desktop alert where one is asked, and pumps the loop
 * until the expected effect appears. The evidence comes from log entries, the sign-in grants the
 * server saw, the stored preferences and the visible views. PumpUntil is used where the server
 * must answer first, and loop.Step where an exact delay is measured.
 */
#include <gtest/gtest.h>

#include "engine/prefs/SqlitePreferences.h"
#include "engine/ui/Button.h"
#include "frame/delivery/buttons/UITweenedToggle.h"
#include "frame/delivery/dialog/ToastView.h"
#include "frame/interactor/IShowToast.h"
#include "frame/gateway/NativeAlertDesktop.h"
#include "home/delivery/settings/MarketingToggle.h"
#include "home/delivery/settings/SettingsView.h"
#include "home/delivery/SplashView.h"
#include "server/gateway/TokenStore.h"
#include "tests/home/StartUpRig.h"

namespace HomeTests {
namespace {

using Korvane::Delivery::Views::SettingsView;

// The run's own app on devserver: the settings page's account actions come back through the start-up road.
class SettingsRoadTest : public StartUpRig {
protected:
    // The server's identity answer and the stored preference must be in place before Start(),
    // because the start-up road reads them on its way. Returns void because the ASSERT macros of
    // GoogleTest require it.
    void StartSignedIn() {
        server.Post("/identity", {{"autoRegister", true}});
        StoreBeforeStart({{"AskedPush", "1"}});  // asked before: the splash goes on to the dashboard
        Start();
        ASSERT_TRUE(PumpUntil([] { return Reached("DashboardView"); })) << logs.AllText();
        loop.Step(1);
    }
    // Looks the page up from the dashboard on each call, so a test holds no reference from before
    // a reboot.
    static SettingsView& Settings() {
        auto* settings = View("DashboardView")->Object().GetComponentInChildren<SettingsView>(true);
        EXPECT_NE(settings, nullptr);
        return *settings;
    }
    Korvane::Gateway::NativeAlertDesktop& Alert() { return App().Get<Korvane::Gateway::NativeAlertDesktop>(); }
    // Counts only entries that begin with the marker: find must return 0, so an entry that merely
    // quotes the text further on is not a reboot.
    size_t Reboots() const {
        size_t count = 0;
        for (const auto& entry : logs.entries) count += entry.text.find("[RebootApp] Reboot") == 0 ? 1 : 0;
        return count;
    }
    // The app registers the toast under its interface. The reference cast throws std::bad_cast if
    // something other than a ToastView is registered there.
    Korvane::Delivery::ToastView& Toast() {
        return dynamic_cast<Korvane::Delivery::ToastView&>(App().Get<Korvane::Interactor::IShowToast>());
    }
    // Opens the preferences file separately from the running app, so it sees what is really
    // stored. An empty result stands for no token.
    static std::string StoredRefreshToken() {
        Engine::SqlitePreferences preferences(Engine::SqlitePreferences::DefaultPath());
        return preferences.GetString(Korvane::Gateway::TokenStore::RefreshTokenKey, "");
    }
};

TEST_F(SettingsRoadTest, AConfirmedSignOutWipesThePreferencesAndSignsInAgainThroughTheStartUpRoad) {
    StartSignedIn();
    // Without a token here, the later claim that none survived would prove nothing.
    ASSERT_FALSE(StoredRefreshToken().empty());
    Settings().LogOut();
    // The button is already disabled while the confirmation is still unanswered.
    EXPECT_FALSE(Settings().logoutButton->Interactable());
    Alert().Choose("Log Out");
    ASSERT_TRUE(PumpUntil([this] { return Reboots() == 1; })) << logs.AllText();
    // At the moment the reboot is logged, only the first sign-in has reached the server. The
    // second one follows during the new start-up.
    EXPECT_EQ(Grants(), std::vector<std::string>{"password"});
    // The wipe took the push question's answer too, so the road asks it again on its way to the dashboard.
    ASSERT_TRUE(PumpUntil([this] { return Grants().size() == 2 && Reached("PushNotificationsView"); }))
        << logs.AllText();
    // A second "password" grant, not a refresh grant, shows that the stored token went with the
    // preferences.
    EXPECT_EQ(Grants(), (std::vector<std::string>{"password", "password"}))
        << "no refresh token survived: the device identifier signs in again";
}

TEST_F(SettingsRoadTest, AConfirmedDeletionShowsTheSplashAtOnceRebootsHalfASecondLaterAndTheSplashWaits) {
    StartSignedIn();
    // Must come after StartSignedIn, which posts true for its own sign-in. From here on the server
    // no longer registers an unknown device by itself.
    server.Post("/identity", {{"autoRegister", false}});
    Settings().DeleteAccount();
    Alert().Choose("Delete");
    ASSERT_TRUE(PumpUntil([this] { return Requests("/identity-service/api/User") > 0 && Shown("SplashView"); }))
        << logs.AllText();
    // Together the two steps bracket the delay: no reboot 0.3 s after the splash was seen, exactly
    // one at 0.55 s.
    loop.Step(0.3);
    EXPECT_EQ(Reboots(), 0u);
    loop.Step(0.25);
    EXPECT_EQ(Reboots(), 1u);
    ASSERT_TRUE(PumpUntil([this] { return Grants().size() == 2; })) << logs.AllText();
    Settle();
    // Two more seconds after the second sign-in attempt give the splash time to move on, so the
    // checks below show that it really stays.
    loop.Step(2);
    auto* splash = ViewAs<Korvane::Delivery::Views::SplashView>("SplashView");
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->IsVisible());
    EXPECT_TRUE(splash->getStartedButton->IsInteractable()) << "the deleted device waits for play";
    EXPECT_FALSE(Shown("DashboardView"));
}

TEST_F(SettingsRoadTest, ARefusedMarketingChangeTurnsTheSwitchBackWithAToast) {
    StartSignedIn();
    auto* marketing =
        View("DashboardView")->Object().GetComponentInChildren<Korvane::Delivery::Settings::MarketingToggle>(true);
    ASSERT_NE(marketing, nullptr);
    // Read instead of assumed, so the test holds whichever way the account's switch starts.
    const bool before = marketing->marketingToggle->isOn();
    server.Script({{"path", "/game-service/api/Player/settings"}, {"action", "reply"}, {"status", 500}});
    marketing->ToggleMarketingMessages();
    EXPECT_NE(marketing->marketingToggle->isOn(), before) << "the switch moves before the answer";
    // The switch returning to its old position marks the arrival of the refusal, so the toast can
    // be checked right after.
    ASSERT_TRUE(PumpUntil([&] { return marketing->marketingToggle->isOn() == before; })) << logs.AllText();
    EXPECT_TRUE(Toast().IsToastShown());
    EXPECT_NE(Toast().Text().find("Server error, could not change marketing messages."), std::string::npos);
}

// Both cases run in one app session, so the second also depends on the button having recovered
// from the first, and the reboot count covers both.
TEST_F(SettingsRoadTest, ARefusedOrUnansweredDeletionIsToldAndTheButtonIsUsableAgainHalfASecondLater) {
    StartSignedIn();
    struct Case {
        const char* name;
        nlohmann::json script;
        bool dialog;  // the connection dialog instead of a toast
    };
    const Case cases[] = {
        {"refused", {{"method", "DELETE"}, {"path", "/identity-service/api/User"}, {"action", "reply"}, {"status", 400},
                     {"body", {{"title", "Deletion <b>refused</b>"}}}}, false},
        // Every attempt, the HTTP library's own retry included.
        {"no answer", {{"method", "DELETE"}, {"path", "/identity-service/api/User"}, {"times", 0}, {"action", "close"}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Script(c.script);
        Settings().DeleteAccount();
        Alert().Choose("Delete");
        Engine::Button* button = Settings().deleteAccountButton;
        if (c.dialog) {
            ASSERT_TRUE(PumpUntil([this] { return Dialog().IsShown(); })) << logs.AllText();
        } else {
            // The server's title must arrive in the toast with its markup characters intact.
            ASSERT_TRUE(PumpUntil([this] { return Toast().Text().find("Deletion <b>refused</b>") != std::string::npos; }))
                << logs.AllText();
        }
        // The message comes first and the button is still disabled at that moment. The 0.6 s step
        // then passes the half second after which it is released.
        EXPECT_FALSE(button->Interactable());
        loop.Step(0.6);
        EXPECT_TRUE(button->Interactable());
        EXPECT_FALSE(Shown("SplashView"));
        EXPECT_EQ(Reboots(), 0u);
        // Closes the dialog so that it cannot be mistaken for the answer to a later case.
        if (c.dialog) Dialog().Hide();
    }
}

}  // namespace
}  // namespace HomeTests
