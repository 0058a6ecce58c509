/*
 * Tests the settings page as a single component: the fixture builds the objects it needs, fills
 * its fields and hands it doubles through Setup. The dashboard signal makes the page read the
 * profile, picture and switches, while sign-out and deletion pass the connection check and then
 * ask through the desktop alert. Tests answer that alert with Choose and step the loop to measure
 * delays in simulated time. A separate test at the end covers the mail address that the e-mail
 * button builds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/media/GeneratedArt.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/PageSnapScrollView.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "frame/delivery/buttons/UITweenedToggle.h"
#include "frame/gateway/NativeAlertDesktop.h"
#include "home/delivery/settings/EmailButton.h"
#include "home/delivery/settings/MarketingToggle.h"
#include "home/delivery/settings/SettingsView.h"
#include "home/delivery/settings/SoundToggle.h"
#include "home/interactor/AddFriendCode.h"
#include "server/interactor/LoadDashboard.h"
#include "server/interactor/SetMarketingMessages.h"
#include "telemetry/interactor/ShowNativeModal.h"
#include "tests/frame/widgets/ToastRecorder.h"
#include "tests/home/SettingsFakes.h"
#include "tests/support/FakeUserGateway.h"
#include "tests/support/SceneRig.h"

namespace HomeTests {
namespace {

using Korvane::Delivery::Views::SettingsView;

// Notes the order in which the page refreshes its switches.
class RecordingRefreshable final : public Engine::Component, public Korvane::Interactor::IRefreshable {
public:
    // order must point to a list before the first refresh. The fixture gives all three switches
    // the same list, so the entries show their sequence.
    void Refresh() override { order->push_back(name); }
    std::vector<std::string>* order = nullptr;
    std::string name;
};

// Keeps each alert as "title: message" and leaves out the button labels. It never answers; a test
// does that through the alert itself.
struct RecordingPresenter final : Korvane::Gateway::INativeAlertPresenter {
    void Present(const std::string& title, const std::string& message, const std::string&,
                 const std::string&) override {
        shown.push_back(title + ": " + message);
    }
    std::vector<std::string> shown;
};

// The settings page's component on plain objects of the scene rig, with the confirmations of the desktop alert.
class SettingsViewTest : public ::testing::Test, public TestSupport::SceneRig {
protected:
    // Builds the page in an order that matters: fields and layout first, then the alert with its
    // presenter, then Setup, and finally one frame before the test body runs. The collaborators
    // are passed as pointers to fixture members, so they are shared with the tests, which can
    // change them afterwards.
    SettingsViewTest() {
        auto v = MakeView("Dashboard");
        auto& canvas = v.CanvasObject();
        page = &canvas.CreateChild("SettingsPage", Engine::TransformKind::Rect);
        view = &page->AddComponent<SettingsView>();
        view->logoutButton = &AddButton(canvas, "Logout", {100, 100});
        view->deleteAccountButton = &AddButton(canvas, "Delete", {250, 100});
        view->playerStatsButton = &AddButton(canvas, "Stats", {400, 100});
        view->rulesButton = &AddButton(canvas, "Rules", {100, 200});
        view->email = &canvas.CreateChild("Email", Engine::TransformKind::Rect).AddComponent<Engine::Text>();
        view->avatar = &canvas.CreateChild("Avatar", Engine::TransformKind::Rect).AddComponent<Engine::RawImage>();
        // The order of these names is the order in which the page must refresh its switches.
        for (const char* name : {"marketing", "sound", "push"}) {
            auto& object = canvas.CreateChild(name, Engine::TransformKind::Rect);
            auto& toggle = object.AddComponent<RecordingRefreshable>();
            toggle.order = &refreshed;
            toggle.name = name;
            view->toggles.push_back(&object);
        }
        auto& content = canvas.CreateChild("Content", Engine::TransformKind::Rect);
        // A height of 100 matches none of the expected results, so a layout that was never applied
        // would show. The width of 1080 must survive it.
        content.GetRectTransform()->SetSizeDelta({1080, 100});
        view->contentRect = content.GetRectTransform();
        view->bottomLayout = content.CreateChild("Bottom", Engine::TransformKind::Rect).GetRectTransform();
        view->topLayout = content.CreateChild("Top", Engine::TransformKind::Rect).GetRectTransform();
        // The odd x of 12 is there to be kept: the page may move this block vertically only.
        view->topLayout->SetLocalPosition({12, 0, 0});

        alert.SetPresenter(&presenter);
        modal.Setup(alert);
        // Paired with Dispose() in the destructor.
        modal.Initialize();
        addFriendCode.Setup(accountSettings, users, report);
        users.SignIn("p-1", "u-1", "Ada").Email = "ada@example.com";

        SettingsView::Collaborators with;
        with.userGateway = &users;
        with.loadDashboard = &loadDashboard;
        with.showToast = &toasts;
        with.checkConnection = &connection;
        with.avatarGateway = &avatars;
        with.rebootApp = &reboot;
        with.showNativeModal = &modal;
        with.addFriendCode = &addFriendCode;
        view->Setup(with);
        loop.Frames(1);
    }
    // The destructor body runs before the members are destroyed, so the modal is released while
    // the alert it was set up with still exists.
    ~SettingsViewTest() override { modal.Dispose(); }

    TestSupport::FakeUserGateway users;
    Korvane::Interactor::LoadDashboard loadDashboard;
    WidgetTests::ToastRecorder toasts;
    SwitchableConnection connection;
    HeldAvatar avatars;
    CountingReboot reboot;
    RecordingPresenter presenter;
    // Declared before modal, so it is destroyed after it.
    Korvane::Gateway::NativeAlertDesktop alert;
    Korvane::Interactor::Mobile::ShowNativeModal modal;
    ScriptedAccountSettings accountSettings;
    ReportedNames report;
    Korvane::Interactor::Communication::AddFriendCode addFriendCode;
    std::vector<std::string> refreshed;
    Engine::GameObject* page = nullptr;
    SettingsView* view = nullptr;
};

// Using a friend code removes a section from the page: the lower block rises from -1310 to -1015
// and the content shrinks from 3650 to 3350. The upper block stays at -190 in both cases.
TEST_F(SettingsViewTest, TheDashboardSignalFillsThePageFromTheProfileAndRefreshesTheSwitchesInListOrder) {
    struct Case {
        const char* name;
        std::string email;
        bool usedReferral;
        bool withPicture;
        const char* shownEmail;
        float bottomY;
        float contentHeight;
    };
    const Case cases[] = {
        {"friend code not used yet", "ada@example.com", false, true, "ada@example.com", -1310, 3650},
        {"friend code used, no e-mail, no picture", "", true, false, "", -1015, 3350},
    };
    // Put on the page before each load. If the gateway holds no picture, this one must remain,
    // because the page does not blank the image.
    const auto shownBefore = Engine::GeneratedArt::Avatar(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The switches append to one list for the life of the fixture, so it is emptied to leave
        // just this load's entries.
        refreshed.clear();
        users.user->Email = c.email;
        users.user->UsedReferral = c.usedReferral;
        view->avatar->SetTexture(shownBefore);
        avatars.picture = c.withPicture ? Engine::GeneratedArt::Avatar(1) : nullptr;
        // Everything checked below has to happen inside this call, as no frame is run in between.
        loadDashboard.EventLoaded();
        EXPECT_EQ(view->email->GetText(), c.shownEmail);
        EXPECT_EQ(refreshed, (std::vector<std::string>{"marketing", "sound", "push"}));
        EXPECT_FLOAT_EQ(view->bottomLayout->LocalPosition().y, c.bottomY);
        EXPECT_FLOAT_EQ(view->bottomLayout->LocalPosition().x, 0);
        EXPECT_FLOAT_EQ(view->topLayout->LocalPosition().y, -190);
        EXPECT_FLOAT_EQ(view->topLayout->LocalPosition().x, 12);
        EXPECT_FLOAT_EQ(view->contentRect->SizeDelta().y, c.contentHeight);
        EXPECT_FLOAT_EQ(view->contentRect->SizeDelta().x, 1080);
        EXPECT_EQ(view->avatar->GetTexture(), c.withPicture ? avatars.picture : shownBefore);
    }
}

TEST_F(SettingsViewTest, AnAcceptedFriendCodeCollapsesTheSectionAtOnceAndANewAvatarShowsWhenAnnounced) {
    loadDashboard.EventLoaded();
    ASSERT_FLOAT_EQ(view->bottomLayout->LocalPosition().y, -1310);
    // The section must collapse on the accepted answer alone, without a second dashboard signal.
    // The request is parked until Succeed() answers it. The callbacks are null because the page
    // learns of the success in another way.
    addFriendCode.Add("Bea", nullptr, nullptr);
    accountSettings.Succeed();
    EXPECT_FLOAT_EQ(view->bottomLayout->LocalPosition().y, -1015);
    EXPECT_FLOAT_EQ(view->contentRect->SizeDelta().y, 3350);

    // Goes through the setter because only that emits the change signal; assigning the picture
    // field would leave the page showing the old one.
    avatars.SetLocalUserAvatar(Engine::GeneratedArt::Avatar(2), nullptr, nullptr);
    EXPECT_EQ(view->avatar->GetTexture(), avatars.picture);
}

// The connection is checked before anything else happens: no confirmation is presented and the
// button stays usable. Two taps give exactly two dialogs, one for each button.
TEST_F(SettingsViewTest, OfflineSignOutAndDeletionShowOnlyTheConnectionDialog) {
    connection.online = false;
    for (Engine::Button* button : {view->logoutButton, view->deleteAccountButton}) {
        view->logoutButton == button ? view->LogOut() : view->DeleteAccount();
        EXPECT_TRUE(button->Interactable());
    }
    EXPECT_EQ(connection.dialogs, 2);
    EXPECT_TRUE(presenter.shown.empty());
}

// The button is disabled as soon as the question is shown and stays so after the cancel. The steps
// of 0.49 s and 0.02 s put the release between 0.49 s and 0.51 s.
TEST_F(SettingsViewTest, ACancelledConfirmationMakesItsButtonUsableHalfASecondLaterNotBefore) {
    struct Case {
        const char* name;
        bool deletion;
        const char* asked;
    };
    const Case cases[] = {
        {"sign-out", false, "Attention: Are you sure you want to log out?"},
        {"deletion", true, "Attention: Are you sure you want to delete your Korvane account?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter.shown.clear();
        Engine::Button* button = c.deletion ? view->deleteAccountButton : view->logoutButton;
        c.deletion ? view->DeleteAccount() : view->LogOut();
        EXPECT_FALSE(button->Interactable());
        EXPECT_EQ(presenter.shown, std::vector<std::string>{c.asked});
        alert.Choose("Cancel");
        loop.Step(0.49);
        EXPECT_FALSE(button->Interactable());
        loop.Step(0.02);
        EXPECT_TRUE(button->Interactable());
    }
    // Neither cancelled action may have started a reboot.
    EXPECT_EQ(reboot.reboots, 0);
}

TEST_F(SettingsViewTest, RulesWaitForTheButtonAndStatisticsMoveTheStripOncePerTap) {
    auto strip = MakeView("Strip");
    auto& viewport = AddBox(strip.CanvasObject(), "Viewport", {270, 480}, {540, 960});
    auto& scroll = viewport.AddComponent<Engine::ScrollRect>();
    auto& content = viewport.CreateChild("Content", Engine::TransformKind::Rect);
    content.GetRectTransform()->SetAnchors({0, 0}, {0, 1});
    content.GetRectTransform()->SetPivot({0, 0.5f});
    // Four pages of 540 make a strip 2160 wide behind a viewport that shows one page at a time.
    content.GetRectTransform()->SetSizeDelta({540 * 4, 0});
    for (int i = 0; i < 4; ++i) content.CreateChild("Page", Engine::TransformKind::Rect);
    scroll.SetViewport(viewport.GetRectTransform());
    scroll.SetContent(content.GetRectTransform());
    scroll.SetVertical(false);
    auto& snap = viewport.AddComponent<Engine::PageSnapScrollView>();
    view->navScroll = &snap;
    std::vector<int> pages;
    snap.OnPageChanged().Subscribe([&](int p) { pages.push_back(p); });
    // Starts on page 2, away from both targets. The page changes this causes are cleared
    // afterwards, so the list holds only those that come from the taps.
    snap.GoToPage(2, false);
    loop.Frames(1);
    pages.clear();

    // Each tap waits 0.25 s by itself. The first falls due at 0.25 s and the second, made at 0.1
    // s, at 0.35 s. At 0.24 s nothing has moved, and in the end both pages appear in order, so a
    // later tap does not cancel an earlier one.
    view->GoToNavScrollSection(1);
    loop.Step(0.1);
    view->GoToNavScrollSection(3);
    loop.Step(0.14);
    EXPECT_TRUE(pages.empty());
    loop.Step(0.02);  // the first tap's 0.25 s
    loop.Step(0.5);
    EXPECT_EQ(pages, (std::vector<int>{1, 3}));
    // Valid pages run from 0 to 3, so 9 is ignored and the strip stays where the last tap left it.
    view->GoToNavScrollSection(9);  // no such page
    loop.Step(1);
    EXPECT_EQ(snap.CurrentPage(), 3);
}

TEST(EmailButton, TheMailAddressEscapesSubjectAndBodyWithEverySpaceAsPercentTwenty) {
    struct Case {
        const char* subject;
        const char* body;
        const char* expected;
    };
    // A space becomes %20, while a plus in the text becomes %2B. The accented letter is two UTF-8
    // bytes, C3 and A9, and each is escaped separately. An empty body still leaves "&body=" in the
    // address.
    const Case cases[] = {
        {"Korvane support", "Hello team,", "mailto:help@korvane.app?subject=Korvane%20support&body=Hello%20team%2C"},
        {"1 + 1 = 2", "a&b?c", "mailto:help@korvane.app?subject=1%20%2B%201%20%3D%202&body=a%26b%3Fc"},
        {"caf\xC3\xA9", "", "mailto:help@korvane.app?subject=caf%C3%A9&body="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subject);
        TestSupport::SceneRig rig;
        auto& button = rig.Root("Mail").AddComponent<Korvane::Delivery::EmailButton>();
        button.email = "help@korvane.app";
        button.subject = c.subject;
        button.body = c.body;
        EXPECT_EQ(button.MailAddress(), c.expected);
        // Form encoding would write a space as a plus, which mail programs may show literally. No
        // plus may therefore appear, whether from a space or from the text.
        EXPECT_EQ(button.MailAddress().find('+'), std::string::npos);
    }
}

}  // namespace
}  // namespace HomeTests
