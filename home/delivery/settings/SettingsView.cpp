/*
 * Fills the settings page from the user record and carries out its buttons. Inject gathers the
 * collaborators and Setup subscribes to them and to the buttons; from then on a loaded dashboard
 * runs PrepareView, and a changed avatar or an added friend code refreshes just its own part.
 * Sign-out and deletion share one path: connection check, locked button, confirmation dialog,
 * request, reboot. Rules and statistics wait a short time on the scheduler before they move the
 * page.
 */
#include "home/delivery/settings/SettingsView.h"

#include "engine/core/MainLoop.h"
#include "engine/core/Resolver.h"
#include "engine/core/TaggedLog.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageSnapScrollView.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "frame/delivery/layout/UIAvatarFitter.h"
#include "frame/delivery/views/UISegue.h"
#include "frame/interactor/IShowToast.h"
#include "home/interactor/AddFriendCode.h"
#include "home/interactor/IRefreshable.h"
#include "telemetry/interactor/IShowNativeModal.h"
#include "server/gateway/IAvatarGateway.h"
#include "server/gateway/ICheckConnectionGateway.h"
#include "server/gateway/IUserGateway.h"
#include "server/interactor/DeleteUser.h"
#include "frame/interactor/ISoftReboot.h"
#include "server/interactor/LoadDashboard.h"
#include "server/interactor/Logout.h"
#include "server/interactor/SaveAvatar.h"

namespace Korvane::Delivery::Views {

namespace {
constexpr Engine::TaggedLog ClassLog{"SettingsView"};
}

void SettingsView::Inject(Engine::Resolver& resolve) {
    Collaborators with;
    with.userGateway = &resolve.Get<Gateway::IUserGateway>();
    with.loadDashboard = &resolve.Get<Interactor::LoadDashboard>();
    // TryGet lets this collaborator be absent, as with addFriendCode below; those fetched with Get
    // are used later without a null check.
    with.saveAvatar = resolve.TryGet<Interactor::SaveAvatar>();
    with.logout = &resolve.Get<Interactor::Logout>();
    with.showToast = &resolve.Get<Interactor::IShowToast>();
    with.checkConnection = &resolve.Get<Gateway::ICheckConnectionGateway>();
    with.avatarGateway = &resolve.Get<Gateway::IAvatarGateway>();
    with.deleteUser = &resolve.Get<Interactor::DeleteUser>();
    with.rebootApp = &resolve.Get<Interactor::ISoftReboot>();
    with.showNativeModal = &resolve.Get<Interactor::Mobile::IShowNativeModal>();
    with.addFriendCode = resolve.TryGet<Interactor::Communication::AddFriendCode>();
    Setup(with);
}

// The button fields are read here, so they must be assigned before this call. The segue fields are
// read only at the tap. A repeated call drops the earlier subscriptions first, so that a tap is
// not handled twice.
void SettingsView::Setup(const Collaborators& with) {
    subscriptions.Dispose();
    c = with;
    auto onTap = [this](Engine::Button* button, auto action) {
        if (button) subscriptions.Add(button->OnClick().Subscribe(action));
    };
    onTap(changeEmailButton, [this] { Perform(segueToChangeEmailView); });
    onTap(changePasswordButton, [this] { Perform(segueToChangePasswordView); });
    onTap(howToPlayButton, [this] { Perform(segueToHowToPlay); });
    onTap(deleteAccountButton, [this] { DeleteAccount(); });
    onTap(logoutButton, [this] { LogOut(); });
    // An added code closes the referral section at once, without waiting for the next dashboard
    // load.
    if (c.addFriendCode) {
        subscriptions.Add(c.addFriendCode->OnAdded().Subscribe([this](uint32_t) { RefreshReferralInput(false); }));
    }
    onTap(rulesButton, [this] { BnRules(); });
    subscriptions.Add(c.loadDashboard->OnLoaded().Subscribe([this](uint32_t) { PrepareView(); }));
    subscriptions.Add(c.avatarGateway->OnAvatarChanged().Subscribe([this](Engine::Unit) { RefreshAvatar(); }));
    // Page numbers start at 0, so this is the second page of the scroll view.
    onTap(playerStatsButton, [this] { GoToNavScrollSection(1); });
}

// The rules button shows where the rules may be offered: on the desktop build, as in the development
// environment; the phone build of this client is the desktop one.
void SettingsView::Start() {
    if (rulesButtonHolder) rulesButtonHolder->SetActive(true);
}

void SettingsView::PrepareView() {
    const auto& user = c.userGateway->User();
    if (email) {
        // Rich text is switched off before the text is set, so that characters of the address that
        // look like markup are shown literally.
        email->SetRichTextEnabled(false);
        email->SetText(user ? user->Email : std::string());
    }
    // Entries that are null or have no IRefreshable component are passed over, so the list may
    // hold plain objects too.
    for (Engine::GameObject* toggle : toggles) {
        if (!toggle) continue;
        if (auto* refreshable = toggle->GetComponent<Interactor::IRefreshable>()) refreshable->Refresh();
    }
    // The section stays open unless a known user has already used a referral; with no user record
    // it is open as well.
    RefreshReferralInput(!(user && user->UsedReferral));
    RefreshAvatar();
}

// Open puts the bottom block at -1310 in a content height of 3650; closed moves it up by 295 to
// -1015 and shortens the content by 300 to 3350. Position and height must change together, or the
// scroll range no longer fits the blocks. The top block has the same height in both states and
// keeps its x.
void SettingsView::RefreshReferralInput(bool isActive) {
    if (bottomLayout) bottomLayout->SetLocalPosition({0, isActive ? BottomOpenY : BottomClosedY, 0});
    if (topLayout) topLayout->SetLocalPosition({topLayout->LocalPosition().x, TopY, 0});
    if (contentRect) {
        contentRect->SetSizeDelta({contentRect->SizeDelta().x, isActive ? ContentOpenHeight : ContentClosedHeight});
    }
}

void SettingsView::RefreshAvatar() {
    const Engine::TexturePtr& picture = c.avatarGateway->LocalUserAvatar();
    // Without a picture the texture shown so far stays in place.
    if (!picture || !avatar) return;
    avatar->SetTexture(picture);
    // The fitter runs after the texture is set, so that it works on the new picture and not on the
    // former one.
    if (auto* fitter = avatar->GetComponent<UIAvatarFitter>()) fitter->Fit();
}

void SettingsView::LogOut() {
    if (!c.checkConnection->IsInternetConnectionAllowedIfNotShowPopUp(nullptr)) return;
    // The button is locked before the dialog opens, so a second tap cannot open another one. From
    // here each way out has to release it or end in the reboot.
    SetInteractable(logoutButton, false);
    c.showNativeModal->ShowAreYouSureConfirmModal(
        "Attention", "Are you sure you want to log out?", "Log Out", "Cancel",
        Life().Guard([this] {
            // The button stays locked: the reboot ends the page.
            c.logout->LogoutUser([reboot = c.rebootApp] { reboot->Reboot(); });
        }),
        Life().Guard([this] { c.showNativeModal->RestoreButtonInteractivity(logoutButton); }));
}

void SettingsView::DeleteAccount() {
    if (!c.checkConnection->IsInternetConnectionAllowedIfNotShowPopUp(nullptr)) return;
    ClassLog.Info("Delete Account tapped");
    // Locked until the user cancels or the deletion fails; after a success it stays locked, since
    // the reboot follows.
    SetInteractable(deleteAccountButton, false);
    c.showNativeModal->ShowAreYouSureConfirmModal(
        "Attention", "Are you sure you want to delete your Korvane account?", "Delete", "Cancel",
        Life().Guard([this] {
            c.deleteUser->Delete(
                Life().Guard([this] {
                    Perform(segueToSplashView);
                    // The splash segue starts first and the reboot comes half a second later,
                    // which gives the transition time to show. The reboot pointer is captured by
                    // copy, so the action itself does not reach back into the page.
                    Engine::MainLoop::Current().GetScheduler().After(
                        RebootAfterDeleteSeconds, [reboot = c.rebootApp] { reboot->Reboot(); },
                        Engine::TimeKind::Game, &Life());
                }),
                // Also without an answer: the toast without text shows the connection dialog, and the button must
                // not stay locked.
                Life().Guard([this](const std::optional<std::string>& error) {
                    c.showToast->Show(false, error);
                    c.showNativeModal->RestoreButtonInteractivity(deleteAccountButton);
                }));
        }),
        Life().Guard([this] {
            ClassLog.Info("Canceled delete account");
            c.showNativeModal->RestoreButtonInteractivity(deleteAccountButton);
        }));
}

void SettingsView::BnRules() {
    // The pending wait is dropped before a new one starts, so quick taps open the rules once: taps
    // at 0 s and 0.1 s lead to a single segue at 0.3 s.
    waitForRulesButtonAnimationStream.Dispose();
    waitForRulesButtonAnimationStream = Engine::MainLoop::Current().GetScheduler().After(
        RulesSeconds, [this] { Perform(segueToRules); }, Engine::TimeKind::Game, &Life());
}

void SettingsView::GoToNavScrollSection(int section) {
    Engine::MainLoop::Current().GetScheduler().After(
        NavScrollSeconds, [this, section] {
            // The range is checked when the delay ends, against the page count of that moment.
            // With a single page, section 1 is out of range and nothing moves.
            if (navScroll && section >= 0 && section < navScroll->PageCount()) navScroll->GoToPage(section);
        },
        Engine::TimeKind::Game, &Life());
}

void SettingsView::Perform(UISegue* segue) {
    if (segue) segue->Perform();
}

void SettingsView::SetInteractable(Engine::Button* button, bool value) {
    if (button) button->SetInteractable(value);
}

}  // namespace Korvane::Delivery::Views
