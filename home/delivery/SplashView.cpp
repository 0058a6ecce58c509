/*
 * Runs the start-up sequence: it fetches the server configuration, stops at a notice for
 * maintenance or a needed update, and otherwise signs in and moves on. Each step's callback starts
 * the next, from DownloadServerConfig through ProcessServerConfig and TryAutoLogin to
 * ShowNextViewAfterAutoLogin. Failures lead to a delayed retry, or to a sign-in by device
 * identifier with the play button as the way to registration. initialSetup, maintenanceOn and
 * isAnimatingOut decide whether a step starts, repeats or is ignored. Setup must run before the
 * view appears.
 */
#include "home/delivery/SplashView.h"

#include "engine/core/MainLoop.h"
#include "engine/core/Resolver.h"
#include "engine/core/TaggedLog.h"
#include "engine/device/DeviceIdentifier.h"
#include "engine/media/Resources.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "frame/delivery/FormatNetworkErrorMessage.h"
#include "frame/delivery/decoration/UISpinner.h"
#include "frame/delivery/views/UISegue.h"
#include "frame/interactor/IShowDialog.h"
#include "frame/interactor/IShowToast.h"
#include "home/delivery/IPushPermissionScreen.h"
#include "home/delivery/IShowBackgroundHands.h"
#include "home/delivery/NoticeView.h"
#include "server/gateway/IAccountGateway.h"
#include "server/gateway/IAvatarGateway.h"
#include "server/gateway/ICheckConnectionGateway.h"
#include "server/interactor/GetServerConfig.h"
#include "server/interactor/IRecoverLobbyOrGameState.h"
#include "server/interactor/LoadDashboard.h"
#include "server/interactor/LoginUser.h"
#include "server/interactor/ServerConfig.h"

namespace Korvane::Delivery::Views {

namespace {
constexpr Engine::TaggedLog ClassLog{"SplashView"};
using Message = Delivery::FormatNetworkErrorMessage;
}  // namespace

std::string SplashView::AppVersion() {
    auto text = Engine::Resources::Shared().Load<std::string>("AppVersion");
    // A missing resource gives an empty string, so the debug text is then just "v" instead of,
    // say, "v1.2".
    return text ? *text : std::string();
}

void SplashView::Inject(Engine::Resolver& resolve) {
    Collaborators found;
    found.loginUser = &resolve.Get<Interactor::LoginUser>();
    found.avatarGateway = &resolve.Get<Gateway::IAvatarGateway>();
    found.showBackgroundHands = resolve.TryGet<IShowBackgroundHands>();
    found.showToast = &resolve.Get<Interactor::IShowToast>();
    found.checkConnection = &resolve.Get<Gateway::ICheckConnectionGateway>();
    found.loadDashboard = &resolve.Get<Interactor::LoadDashboard>();
    found.getServerConfig = &resolve.Get<Interactor::GetServerConfig>();
    found.accountGateway = &resolve.Get<Gateway::IAccountGateway>();
    found.showDialog = &resolve.Get<Interactor::IShowDialog>();
    found.deviceIdentifier = resolve.TryGet<Engine::DeviceIdentifier>();
    found.recovery = resolve.TryGet<Interactor::IRecoverLobbyOrGameState>();
    Setup(found);
}

void SplashView::Setup(const Collaborators& collaborators) { c = collaborators; }

void SplashView::Awake() {
    UIView::Awake();
    if (playButton) playButton->OnClick().Subscribe(Life().Guard([this](const Engine::Unit&) { RegisterDeviceId(); }));
    if (debugText) {
        std::string version = "v";
        version += AppVersion();
        debugText->SetText(std::move(version));
    }
}

void SplashView::ViewWillAppear(UIView* sourceView) {
    UIView::ViewWillAppear(sourceView);
    // The first appearance starts the whole sequence. A later one downloads the configuration
    // again if maintenance was on at the last answer, and otherwise only brings the layout back.
    if (!initialSetup) {
        // Made transparent first, so that LayoutInAnimation has something to fade in once the
        // player's input is needed.
        for (Engine::CanvasGroup* group : objectsToFade) {
            if (group) group->SetAlpha(0);
        }
        InitialSetup();
    } else if (maintenanceOn) {
        DownloadServerConfig();
    } else {
        if (c.showBackgroundHands) c.showBackgroundHands->Show();
        LayoutInAnimation();
    }
}

void SplashView::InitialSetup() {
    if (c.showBackgroundHands) c.showBackgroundHands->Show();
    if (spinner) spinner->ShowSpinner();
    initialSetup = true;
    DownloadServerConfig();
}

void SplashView::DownloadServerConfig() {
    // This check only takes the spinner down. The next one decides whether to go on, and its
    // callback repeats the download after a wait.
    if (!c.checkConnection->IsInternetConnectionAllowed() && spinner) spinner->HideSpinner();
    if (!c.checkConnection->IsInternetConnectionAllowedIfNotShowPopUp(
            Life().Guard([this] { WaitAndRetryDownloadServerConfig(); }))) {
        return;
    }
    c.getServerConfig->Get(Life().Guard([this](const Interactor::ServerConfig& config) { ProcessServerConfig(config); }),
                           Life().Guard([this](const std::optional<std::string>&) {
                               if (spinner) spinner->HideSpinner();
                               c.showDialog->ShowWithSpinner(Message::Title, Message::Format(), Message::Retry,
                                                             Life().Guard([this] { WaitAndRetryDownloadServerConfig(); }));
                           }));
}

// Real time is used so that the retry waits do not depend on the game's time scale. The timer is
// tied to Life(), as the actions use this view.
void SplashView::AfterRealTime(double seconds, std::function<void()> action) {
    Engine::MainLoop::Current().GetScheduler().After(seconds, std::move(action), Engine::TimeKind::Real, &Life());
}

void SplashView::WaitAndRetryDownloadServerConfig() {
    AfterRealTime(RetryWaitSeconds, [this] { DownloadServerConfig(); });
}

void SplashView::ProcessServerConfig(const Interactor::ServerConfig& config) {
    ClassLog.Info(std::string("Downloaded server config. Maintenance: ") + (config.maintenanceMode ? "True" : "False") +
                  ", MinAllowedVersion: " + config.allowedClientVersion);
    // Kept for ViewWillAppear, which asks the server again when the player comes back from the
    // maintenance notice.
    maintenanceOn = config.maintenanceMode;
    // A retry dialog from a failed download may still be up, and this answer makes it obsolete.
    c.showDialog->HideShownWithSpinner();
    if (maintenanceOn) {
        if (noticeView) noticeView->ShowMaintenanceMode();
        if (segueToNoticeView) segueToNoticeView->Perform();
        return;
    }
    // Tested after maintenance, so an outdated client sees the maintenance notice while both
    // apply.
    if (config.IsClientInNeedOfUpdate()) {
        if (noticeView) noticeView->ShowUpdate();
        if (segueToNoticeView) segueToNoticeView->Perform();
        return;
    }
    TryAutoLogin();
}

void SplashView::TryAutoLogin() {
    if (c.accountGateway->CanAutoLogin()) {
        c.checkConnection->IsInternetConnectionAllowedIfNotShowPopUp(nullptr);
        ClassLog.Info("Found auto login information(RefreshToken)");
        c.loginUser->AutomaticLogin(Life().Guard([this] { OnAutoLoginSuccess(); }),
                                    Life().Guard([this](const std::optional<std::string>& error) {
                                        OnAutoLoginFailed(error);
                                    }));
        return;
    }
    ClassLog.Info("No previous login information");
    if (spinner) spinner->HideSpinner();
    // The layout fades in while the sign-in by device identifier runs. If that succeeds the screen
    // moves on by itself; if not, the play button is already there.
    LayoutInAnimation();
    TryToRegenerateLogin();
}

void SplashView::OnAutoLoginSuccess() {
    if (c.showBackgroundHands) c.showBackgroundHands->Hide();
    // The avatar is requested before leaving, but a failure costs only a toast: both answers lead
    // to the next view.
    c.avatarGateway->GetLocalUserAvatar(Life().Guard([this](Engine::TexturePtr) { ShowNextViewAfterAutoLogin(); }),
                                        Life().Guard([this](const std::optional<std::string>&) {
                                            c.showToast->Show(false, std::string(
                                                                         "There was a problem with loading your avatar."));
                                            ShowNextViewAfterAutoLogin();
                                        }));
}

void SplashView::OnAutoLoginFailed(const std::optional<std::string>& error) {
    // A missing error and "UserInfoNullResponse" go to the retry dialog below. Any other error
    // drops the automatic login and tries the device identifier instead.
    if (error && *error != "UserInfoNullResponse") {
        if (spinner) spinner->HideSpinner();
        LayoutInAnimation();
        TryToRegenerateLogin();
        return;
    }
    if (spinner) spinner->HideSpinner();
    c.showDialog->ShowWithSpinner(Message::Title, Message::Format(), Message::Retry, Life().Guard([this] {
        AfterRealTime(RetryWaitSeconds, [this] {
            // The spinner was hidden before the dialog opened, so it is shown again for the new
            // attempt.
            if (spinner) spinner->ShowSpinner();
            TryAutoLogin();
        });
    }));
}

std::string SplashView::UsableDeviceId(const Engine::DeviceIdentifier* identifier) {
    // An identifier that is not stored counts as unsupported even if it has a value, as an account
    // tied to it could not be found again later. RegistrationView applies the same rule through
    // this function.
    if (identifier == nullptr || !identifier->IsStored()) return UnsupportedDeviceId;
    return identifier->Value();
}

std::string SplashView::DeviceId() const { return UsableDeviceId(c.deviceIdentifier); }

void SplashView::TryToRegenerateLogin() {
    ClassLog.Info("Will try to regenerate login");
    const std::string deviceId = DeviceId();
    // Nothing is sent under the "unsupported" marker, since it does not identify a device.
    if (deviceId == UnsupportedDeviceId) {
        ClassLog.Error("Unsupported DeviceId");
        c.showToast->Show(false, std::string("Can't get device identifier"));
        return;
    }
    c.loginUser->Login(
        deviceId, "",
        Life().Guard([this] {
            ClassLog.Info("Logged in by regeneration");
            ShowNextViewAfterAutoLogin();
        }),
        Life().Guard([](const std::optional<std::string>&) {
            // Nothing more is needed on failure: both callers have started the fade-in before this
            // request, so the player can go on to registration.
            ClassLog.Info("Couldn't regeneration login, it will show the registration button");
        }),
        false);
}

void SplashView::ShowNextViewAfterAutoLogin() {
    // Automatic login and the sign-in by device identifier both end here; only the first arrival
    // is let through.
    if (isAnimatingOut) return;
    if (spinner) spinner->HideSpinner();
    c.loadDashboard->EventLoaded();
    // Set before the branches below, so resuming a contest also counts as having left.
    isAnimatingOut = true;
    if (c.recovery && c.recovery->CameFromRecovery()) {
        // The sign-in resumed a contest, whose scene is on its way: going on to the dashboard would race it.
        ClassLog.Info("Resuming a contest; the dashboard is not shown");
        return;
    }
    // When the permission screen wants to be shown, it takes the place of the dashboard as the
    // next view.
    if (pushNotificationsView && pushNotificationsView->ShouldShowView()) {
        if (segueToNotification) segueToNotification->Perform();
        return;
    }
    if (pushNotificationsView) pushNotificationsView->CountdownLogins(0);
    if (segueToDash) segueToDash->Perform();
}

// Sends nothing itself: it animates the layout out and opens the registration screen after a delay
// that leaves time for the animation.
void SplashView::RegisterDeviceId() {
    AnimateLayoutOut();
    DelayedSegue(segueToRegistrationView, RegistrationSegueSeconds);
}

void SplashView::GoToDashboard() {
    AnimateLayoutOut();
    // One second matches the length of the logo's move in LayoutOutAnimation.
    DelayedSegue(segueToDash, 1);
}

void SplashView::AnimateLayoutOut() {
    LayoutOutAnimation();
    if (c.showBackgroundHands) c.showBackgroundHands->Hide();
}

void SplashView::DelayedSegue(UISegue* segue, double time) {
    // The segue is looked up again when the timer fires, so one that was null or has been
    // destroyed meanwhile is skipped.
    Engine::ObjectRef<UISegue> target(segue);
    Engine::MainLoop::Current().GetScheduler().After(
        time,
        [target] {
            if (UISegue* s = target.Get()) s->Perform();
        },
        Engine::TimeKind::Game, &Life());
}

void SplashView::LayoutOutAnimation() {
    if (getStartedButton) getStartedButton->SetInteractable(false);
    if (Logo) Engine::Tweens::LocalMoveY(*Logo, LogoOutY, 1)->SetEase(Engine::Ease::InOutSine).SetLink(Life());
    for (size_t i = 0; i < objectsToFade.size(); ++i) {
        if (!objectsToFade[i]) continue;
        // The fades are staggered by index: groups 0, 1 and 2 start after 0.3, 0.5 and 0.7 s, and
        // the last of these ends at 1.2 s. A null entry is skipped but keeps its slot, which
        // leaves a gap.
        Engine::UiTweens::Fade(*objectsToFade[i], 0, 0.5)->SetDelay(0.3 + 0.2 * double(i)).SetLink(Life());
    }
}

// Brings back what LayoutOutAnimation removed, but without the stagger: the groups fade in
// together over 0.5 s, while the logo waits 0.3 s and arrives after 1.3 s.
void SplashView::LayoutInAnimation() {
    if (getStartedButton) getStartedButton->SetInteractable(false);
    if (Logo) {
        Engine::Tweens::LocalMoveY(*Logo, LogoInY, 1)->SetEase(Engine::Ease::InOutSine).SetDelay(0.3).SetLink(Life());
    }
    for (Engine::CanvasGroup* group : objectsToFade) {
        if (group) Engine::UiTweens::Fade(*group, 1, 0.5)->SetLink(Life());
    }
    if (getStartedButton) getStartedButton->SetInteractable(true);
}

}  // namespace Korvane::Delivery::Views
