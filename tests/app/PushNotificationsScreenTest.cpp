/*
 * Checks when the push permission screen is offered, what each answer stores and reports, and how
 * the screen and its alerts look. The fixture boots the client, loads the dashboard scene and
 * keeps the permission view, a dashboard to leave for and a recorder of reported events. Two
 * stored values link the steps: "loginCount", the sign-ins still to wait, and "AskedPush", set
 * once the system prompt has been answered. The tests press the buttons, move the virtual time on
 * and read those values back. The last test saves pictures in two window sizes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "app/ClientScenes.h"
#include "frame/entity/GameFlags.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/window/Window.h"
#include "frame/delivery/dialog/NativeAlertPanel.h"
#include "frame/delivery/views/ViewScaffold.h"
#include "scenes/PushNotificationsScreen.h"
#include "scenes/SceneLayout.h"
#include "telemetry/delivery/PushNotificationsView.h"
#include "telemetry/gateway/PushLibraryRuntime.h"
#include "telemetry/interactor/IReportEvent.h"
#include "telemetry/interactor/ShowNativeModal.h"
#include "tests/support/ClientRig.h"
#include "tests/support/EventRecorder.h"
#include "tests/support/OutputFolder.h"

namespace SceneTests {
namespace {

using Korvane::Delivery::Views::PushNotificationsView;
using Korvane::Gateway::PushPermission;
using Korvane::Scenes::ClientScenes;

// The permission screen in the "Dashboard" scene, wired by the app-wide container (on the push library
// double of the platform services), with a stand-in dashboard to leave for.
class PushNotificationsScreenTest : public ::testing::Test {
protected:
    // The scenes are registered in the constructor, so SetUp can already load them by name.
    PushNotificationsScreenTest() { ClientScenes::Register(client.scenes); }
    void SetUp() override {
        // The flag is static and outlives a test. It is cleared here and again in TearDown, so a
        // test that sets it does not change what another one reports.
        Korvane::Entity::GameFlags::Registered = false;
        client.scenes.LoadScene(ClientScenes::Boot);
        client.loop.Frames(2);
        client.scenes.LoadScene(ClientScenes::Dashboard);
        client.loop.Frames(2);
        view = client.scenes.FindObjectOfType<PushNotificationsView>(true);
        ASSERT_NE(view, nullptr);
        // The scene's own dashboard screen when it has one, else a stand-in under its name.
        if (auto* existing = client.scenes.Find(Korvane::Scenes::PushNotificationsScreen::DashboardViewName)) {
            dashboardView = existing->GetComponent<Korvane::Delivery::Views::UIView>();
        }
        if (!dashboardView) {
            Engine::GameObject& dashboard =
                Engine::GameObject::Create(Korvane::Scenes::PushNotificationsScreen::DashboardViewName);
            Korvane::Delivery::Views::ViewScaffold<Korvane::Delivery::Views::UIView> scaffold(
                dashboard, Korvane::Scenes::SceneLayout::StoryboardConfiguration(), 5);
            dashboardView = &scaffold.GetView();
        }
        client.loop.Frames(1);
        // The recorder is created last, so it holds the events of the test body and not those
        // reported while the scenes were loading.
        events = std::make_unique<TestSupport::EventRecorder>(client.App().Get<Korvane::Interactor::Tracking::IReportEvent>());
    }
    void TearDown() override { Korvane::Entity::GameFlags::Registered = false; }
    void Show() {
        view->ViewWillAppear(nullptr);
        view->SetVisible(true);
        view->ViewAppeared();
        client.loop.Step(1.5);
    }
    // The automatic sign-ins of the splash: the screen when it is due, else one sign-in fewer to wait.
    bool AutomaticSignIn() {
        // The count goes down only when the screen is not due, so a due screen stays due however
        // often it is asked for.
        if (view->ShouldShowView()) return true;
        view->CountdownLogins(0);
        return false;
    }
    std::filesystem::path Save(Engine::Window& window, const std::string& name) {
        auto file = TestSupport::OutputFile(name);
        EXPECT_TRUE(window.SaveScreenshot(file));
        std::printf("screenshot: %s\n", file.c_str());
        return file;
    }

    TestSupport::ClientRig client;
    PushNotificationsView* view = nullptr;
    Korvane::Delivery::Views::UIView* dashboardView = nullptr;
    std::unique_ptr<TestSupport::EventRecorder> events;
};

TEST_F(PushNotificationsScreenTest, IsOfferedAtOnceWithoutKeysAgainAtTheFifthSignInAfterNotNowAndNeverOnceAsked) {
    EXPECT_TRUE(AutomaticSignIn()) << "no stored count and never asked: shown at once";
    // The flag is set before "not now" is pressed, because the event is reported only for a player
    // who registered in this run.
    Korvane::Entity::GameFlags::Registered = true;
    Show();
    view->notNowButton->Press();
    EXPECT_FALSE(view->notNowButton->Interactable());
    // The default of -99 cannot be mistaken for a real count, so a missing key fails the check
    // instead of passing for a stored value.
    EXPECT_EQ(client.preferences.GetInt("loginCount", -99), 4);
    EXPECT_TRUE(events->Has("SU-NotificationsOff")) << "reported for a player who registered in this run";
    client.loop.Step(3);
    EXPECT_TRUE(dashboardView->IsVisible()) << "it leaves for the dashboard";

    std::vector<bool> shown;
    // The stored count is 4 and each call that returns false takes one off: 4, 3, 2, 1, and then
    // 0. The fifth call finds the screen due, and the sixth does too because nothing was taken off
    // in between.
    for (int i = 0; i < 6; ++i) shown.push_back(AutomaticSignIn());
    EXPECT_EQ(shown, (std::vector<bool>{false, false, false, false, true, true})) << "shown again at the fifth";

    client.preferences.SetInt("AskedPush", 1);
    client.preferences.SetInt("loginCount", 1);
    // The count goes from 1 through 0 and -1 to -2. It would make the screen due from the second
    // call on, so it is the "AskedPush" mark that keeps the screen away.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(AutomaticSignIn());
    EXPECT_EQ(client.preferences.GetInt("loginCount", -99), -2) << "the count keeps falling once asked";
}

// The counterpart of the first test with the registration flag left cleared: the wait of four
// sign-ins is stored just the same, but no event goes out.
TEST_F(PushNotificationsScreenTest, NotNowWithoutARegistrationInThisRunReportsNothing) {
    Show();
    view->NotNow();
    EXPECT_FALSE(events->Has("SU-NotificationsOff"));
    EXPECT_EQ(client.preferences.GetInt("loginCount", -99), 4);
}

TEST_F(PushNotificationsScreenTest, TurnOnSubscribesAndLeavesForTheDashboardWhateverTheAnswer) {
    for (PushPermission answer : {PushPermission::Denied, PushPermission::Granted}) {
        // The second round has to begin like the first, so the stored values are wiped and the
        // permission goes back to undetermined before the screen is shown again.
        client.preferences.DeleteAll();
        client.push.permission = PushPermission::NotDetermined;
        Show();
        view->acceptButton->Press();
        EXPECT_EQ(client.push.prompts > 0, true);
        EXPECT_FALSE(client.preferences.HasKey("loginCount")) << "nothing stored before the answer";
        // The answer is given by hand, which makes it possible to look at the stored values while
        // the prompt is still open. Denied and granted must then leave the same values behind.
        client.push.AnswerPrompt(answer);
        EXPECT_EQ(client.preferences.GetInt("loginCount", -99), 4);
        EXPECT_EQ(client.preferences.GetInt("AskedPush", 0), 1);
        client.loop.Step(3);
        EXPECT_TRUE(dashboardView->IsVisible());
        EXPECT_FALSE(view->ShouldShowView()) << "asked once: never offered again";
    }
}

TEST_F(PushNotificationsScreenTest, ScreensOfThePermissionScreenThePromptAndTheConfirmationAreReadable) {
    for (auto [width, height] : {std::pair{540, 960}, std::pair{800, 1000}}) {
        Engine::WindowOptions options;
        options.headless = true;
        options.width = width;
        options.height = height;
        // The window lives for one round of the loop, so the next size gets a window of its own on
        // the same client and scene.
        Engine::Window window(client.loop.Loop(), options);
        client.loop.Frames(2);
        const std::string size = std::to_string(width) + "x" + std::to_string(height);

        Show();
        auto screen = window.Capture();
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->Width(), width);
        Save(window, "korvane-push-permission-" + size + ".png");

        // The alert is raised directly with the push library's own texts, so the prompt can be
        // pictured without going through a permission request.
        client.alert.Show(Korvane::Gateway::PushLibraryRuntime::PromptTitle, "",
                          Korvane::Gateway::PushLibraryRuntime::AllowText,
                          Korvane::Gateway::PushLibraryRuntime::DenyText);
        client.loop.Frames(2);
        Save(window, "korvane-push-prompt-" + size + ".png");
        auto* panel = client.scenes.FindObjectOfType<Korvane::Delivery::NativeAlertPanel>(true);
        ASSERT_NE(panel, nullptr);
        // The same panel serves the confirmation below, so the prompt has to be dismissed before
        // the next alert is shown.
        panel->negativeButton->Press();
        EXPECT_FALSE(panel->IsPresenting());

        auto& modal = client.App().Get<Korvane::Interactor::Mobile::ShowNativeModal>();
        // Both callbacks are left empty, since only the look of the dialog matters here and
        // pressing a button must not log anyone out.
        modal.ShowAreYouSureConfirmModal("Attention", "Are you sure you want to log out?", "Log Out", "Cancel", {}, {});
        client.loop.Frames(2);
        Save(window, "korvane-confirmation-" + size + ".png");
        panel->negativeButton->Press();
        client.loop.Frames(2);
        // The view is hidden again so that Show starts the next size from the same state as the
        // first.
        view->SetVisible(false);
    }
}

}  // namespace
}  // namespace SceneTests
