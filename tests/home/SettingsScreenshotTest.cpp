/*
 * Signs a player in, walks through the settings screens in a headless window and writes one PNG
 * for each state. The pictures are not compared here; the assertions cover only that screens open,
 * that a valid form enables its button and that passwords stay out of the log. Every test starts
 * from the dashboard that SetUp reaches, moves with Open and Back or by scrolling, and steps the
 * loop so that animations have run before Save. The suite runs once for each window size.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "frame/delivery/buttons/UIButtonState.h"
#include "engine/ui/PageSnapScrollView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/window/Window.h"
#include "frame/delivery/buttons/UISelectableInputField.h"
#include "frame/delivery/views/UISegue.h"
#include "home/delivery/friends/ReferralDisplayer.h"
#include "home/delivery/navigation/HowToPlayView.h"
#include "home/delivery/settings/ChangeEmailView.h"
#include "home/delivery/settings/ChangePasswordView.h"
#include "home/delivery/settings/CustomiseView.h"
#include "home/delivery/settings/SettingsView.h"
#include "tests/home/StartUpRig.h"
#include "tests/support/OutputFolder.h"

namespace HomeTests {
namespace {

using Korvane::Delivery::Views::SettingsView;

// The settings page, the customise page, the forms and the info screens of a signed-in player on devserver,
// drawn headless at the phone size and at one other size.
class SettingsScreenshotTest : public StartUpRig, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    // The order matters: the base set-up comes first because the window is built on the rig's
    // loop, and the window exists before Start() so that the app starts with the size under test.
    void SetUp() override {
        StartUpRig::SetUp();
        Engine::WindowOptions options;
        options.headless = true;
        options.width = GetParam().first;
        options.height = GetParam().second;
        window = std::make_unique<Engine::Window>(loop.Loop(), options);
        server.Post("/identity", {{"autoRegister", true}});
        StoreBeforeStart({{"AskedPush", "1"}});  // asked before: the splash goes on to the dashboard
        Start();
        ASSERT_TRUE(PumpUntil([] { return Reached("DashboardView"); })) << logs.AllText();
        loop.Step(2);
        // Kept for the whole test, which works because none of these tests reboots the app.
        settings = View("DashboardView")->Object().GetComponentInChildren<SettingsView>(true);
        ASSERT_NE(settings, nullptr);
    }
    // Undoes SetUp in reverse: the app stops while its window still exists, and the window goes
    // before the rig that owns the loop it was built on.
    void TearDown() override {
        Stop();
        window.reset();
        StartUpRig::TearDown();
    }
    // Only the width decides the name. 540x960 writes "settings.png" and 600x900 writes
    // "settings-600x900.png", so a further size that is also 540 wide would write to the same
    // names as the first.
    void Save(const std::string& name) {
        const std::string suffix = GetParam().first == 540
                                       ? ""
                                       : "-" + std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second);
        auto file = TestSupport::OutputFile(name + suffix + ".png");
        // An EXPECT, so one failed picture is reported without stopping the remaining ones.
        EXPECT_TRUE(window->SaveScreenshot(file));
        std::printf("screenshot: %s\n", file.c_str());
    }
    // Shows a screen of the settings through its segue and lets it animate in.
    template <class View>
    View& Open(Korvane::Delivery::Views::UISegue* segue, const char* name) {
        // Perform only starts the transition. The 1.5 s step lets it run before the view is looked
        // up and checked, so a caller may take its picture immediately.
        segue->Perform();
        loop.Step(1.5);
        auto* view = ViewAs<View>(name);
        EXPECT_TRUE(view && view->IsVisible()) << name;
        return *view;
    }
    // Only for views derived from AnimatedView; the reference cast throws std::bad_cast for
    // others. It leaves through the view's own segue and waits as long as Open does.
    void Back(Korvane::Delivery::Views::UIView& view, Korvane::Delivery::Views::UISegue* segue) {
        dynamic_cast<Korvane::Delivery::Views::AnimatedView&>(view).AnimateOutAndSegue(segue);
        loop.Step(1.5);
    }

    std::unique_ptr<Engine::Window> window;
    SettingsView* settings = nullptr;
};

TEST_P(SettingsScreenshotTest, TheSettingsAndCustomisePagesShowTheAccount) {
    // The settings and customise pages are the strip's third and fourth.
    settings->navScroll->GoToPage(2, false);
    loop.Step(1);
    Save("settings");
    auto* referral =
        View("DashboardView")->Object().GetComponentInChildren<Korvane::Delivery::Settings::ReferralDisplayer>(true);
    ASSERT_NE(referral, nullptr);
    referral->Apply();
    loop.Step(1);
    referral->referralInput->SetText("Player1");
    loop.Step(0.5);
    Save("settings-referral");
    // The panel must be gone before the next picture, which shows the bottom of the same page.
    referral->HidePanel();
    loop.Step(1);
    auto* scroll = settings->contentRect->Object().GetComponentInParent<Engine::ScrollRect>();
    // Zero is the lower end of the vertical range and brings the last rows into view.
    scroll->SetVerticalNormalizedPosition(0);
    loop.Step(0.5);
    Save("settings-bottom");

    settings->navScroll->GoToPage(3, false);
    loop.Step(1);
    Save("customise");
    auto* customise = View("DashboardView")->Object().GetComponentInChildren<Korvane::Delivery::Views::CustomiseView>(true);
    ASSERT_NE(customise, nullptr);
    // Switches the section on directly instead of going through a control of the page.
    customise->settingsContent->SetActive(true);
    loop.Step(0.5);
    Save("customise-settings");
}

TEST_P(SettingsScreenshotTest, TheFormsInTheirEmptyValidAndErrorStates) {
    auto& email = Open<Korvane::Delivery::Views::ChangeEmailView>(settings->segueToChangeEmailView, "ChangeEmailView");
    Save("change-email");
    email.currentEmailInput->SetText("player@example.com");
    email.newEmailInput->SetText("new.address@example.com");
    loop.Step(0.3);
    EXPECT_TRUE(email.saveChangesButton->Interactable());
    Save("change-email-valid");
    // Replaces only the new address, so the form goes from valid to invalid through a single
    // field. SaveChanges is called directly and does not depend on the button being usable.
    email.newEmailInput->SetText("not-an-address");
    email.SaveChanges();
    loop.Step(0.5);
    Save("change-email-error");
    Back(email, email.segueToSettingsView);

    auto& password =
        Open<Korvane::Delivery::Views::ChangePasswordView>(settings->segueToChangePasswordView, "ChangePasswordView");
    Save("change-password");
    password.currentPasswordInput->SetText("secret1");
    password.newPasswordInput->SetText("secret22");
    password.confirmPasswordInput->SetText("secret22");
    loop.Step(0.3);
    Save("change-password-valid");
    // Differs from the new password in its last character only, which makes a plain mismatch.
    password.confirmPasswordInput->SetText("secret23");
    password.SaveChanges();
    loop.Step(0.5);
    Save("change-password-error");
    // "secret2" is the common beginning of "secret22" and "secret23", so one search covers both
    // the new password and the mistyped confirmation.
    EXPECT_FALSE(logs.Contains("secret2")) << "no password reaches the log";
    Back(password, password.segueToSettingsView);

    auto* hand = View("ChangeHandTypeView");
    ASSERT_NE(hand, nullptr);
    // The test builds its own segue to this screen, with the dashboard as the source. The target,
    // source and transition must be set before Open performs it.
    auto& toHand = hand->Object().CreateChild("TestSegue").AddComponent<Korvane::Delivery::Views::UISegue>();
    toHand.TargetViewId = "ChangeHandTypeView";
    toHand.changedSourceView = View("DashboardView");
    toHand.transitionType = Korvane::Delivery::Views::TransitionType::presentOnTop;
    Open<Korvane::Delivery::Views::UIView>(&toHand, "ChangeHandTypeView");
    Save("change-hand");
}

// The first screen is closed with Back so that the second opens from the settings again. The rules
// come last and may stay open.
TEST_P(SettingsScreenshotTest, TheInfoScreens) {
    auto& howToPlay = Open<Korvane::Delivery::Views::HowToPlayView>(settings->segueToHowToPlay, "HowToPlayView");
    Save("how-to-play");
    Back(howToPlay, howToPlay.segueToSettings);
    Open<Korvane::Delivery::Views::UIView>(settings->segueToRules, "RulesView");
    Save("rules");
}

// 540x960 is a 9:16 screen and 600x900 a wider 2:3 one, so the layout is drawn in two proportions.
INSTANTIATE_TEST_SUITE_P(Sizes, SettingsScreenshotTest,
                         ::testing::Values(std::pair<int, int>{540, 960}, std::pair<int, int>{600, 900}));

}  // namespace
}  // namespace HomeTests
