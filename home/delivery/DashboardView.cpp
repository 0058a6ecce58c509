/*
 * Runs the dashboard from its collaborators' events and its own appear and animate callbacks.
 * Inject gathers collaborators that may each be absent, and Setup passes them on to Initialize,
 * which subscribes once. A press on the live-game button only asks for a join; the joined event
 * then starts the exit animation and the scene load. After each AnimateIn, a delayed step picks
 * either the weekly-prize screen or the winnings banner. AnimateOut raises isAnimatingOut and
 * AnimateIn lowers it, which keeps the claim and prize moves from starting during an exit.
 */
#include "home/delivery/DashboardView.h"

#include "contest/interactor/JoinPublicGame.h"
#include "contest/interactor/RetrieveUpcomingPublicGame.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Resolver.h"
#include "home/interactor/JoinPrivateGame.h"
#include "engine/core/TaggedLog.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageSnapScrollView.h"
#include "engine/ui/RawImage.h"
#include "frame/delivery/layout/UIAvatarFitter.h"
#include "frame/entity/AudioConfig.h"
#include "frame/interactor/IPlayAudio.h"
#include "frame/interactor/IShowToast.h"
#include "home/delivery/IShowBackgroundHands.h"
#include "home/delivery/LiveGameDisplayer.h"
#include "home/delivery/PrizeWonView.h"
#include "home/delivery/WinningsDisplayer.h"
#include "home/interactor/IPrizeGateway.h"
#include "server/gateway/IAvatarGateway.h"
#include "server/gateway/INotificationServiceGateway.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Delivery::Views {

namespace {
constexpr Engine::TaggedLog ClassLog{"DashboardView"};
using Entity::Telemetry::TelemetryEventType;
}  // namespace

void DashboardView::Inject(Engine::Resolver& resolve) {
    AnimatedView::Inject(resolve);
    Collaborators found;
    found.avatarGateway = resolve.TryGet<Gateway::IAvatarGateway>();
    found.prizeGateway = resolve.TryGet<Interactor::Communication::IPrizeGateway>();
    found.showBackgroundHands = resolve.TryGet<IShowBackgroundHands>();
    found.showToast = resolve.TryGet<Interactor::IShowToast>();
    found.notificationServiceGateway =
        resolve.TryGet<Interactor::Communication::MicroServices::INotificationServiceGateway>();
    found.reportEvent = resolve.TryGet<Interactor::Tracking::IReportEvent>();
    found.audioConfig = resolve.TryGet<Entity::AudioConfig>();
    found.playAudio = resolve.TryGet<Interactor::IPlayAudio>();
    found.joinPublicGame = resolve.TryGet<Interactor::Game::JoinPublicGame>();
    found.retrieveUpcomingPublicGame = resolve.TryGet<Interactor::RetrieveUpcomingPublicGame>();
    // Wrapped in a function, so the dashboard depends on this one operation and not on the whole
    // use case. loadScene stays empty here, which selects the scene manager when the contest is
    // loaded.
    if (auto* joinPrivateGame = resolve.TryGet<Interactor::Game::JoinPrivateGame>()) {
        found.resetPrivateGameDataForRecovery = [joinPrivateGame] { joinPrivateGame->ResetDataForRecovery(); };
    }
    Setup(found);
}

void DashboardView::Setup(const Collaborators& collaborators) {
    c = collaborators;
    Initialize();
}

void DashboardView::Awake() { AnimatedView::Awake(); }

void DashboardView::Initialize() {
    // Setup may run again and replace the collaborators, but the subscriptions are made on the
    // first run only. Without this check one press or event would be handled twice.
    if (initialized) return;
    initialized = true;
    RefreshAvatar();
    if (c.avatarGateway) {
        c.avatarGateway->OnAvatarChanged().Subscribe(Life().Guard([this](const Engine::Unit&) { RefreshAvatar(); }));
    }
    if (c.joinPublicGame) {
        c.joinPublicGame->OnJoinedPublicGame().Subscribe(
            Life().Guard([this](const Entity::GameInfoEntity&) { JoinIncomingPublicGameAndGoToLobby(); }));
    }
    if (joinLiveGameButton) {
        joinLiveGameButton->OnClick().Subscribe(Life().Guard([this](const Engine::Unit&) { OnClickJoinPublicGame(); }));
    }
    if (playerPositionButton) {
        playerPositionButton->OnClick().Subscribe(Life().Guard([this](const Engine::Unit&) { GoToNavScrollSection(1); }));
    }
    if (c.notificationServiceGateway) {
        c.notificationServiceGateway->OnPrizeReceived().Subscribe(
            Life().Guard([this](const auto&) { AutoRefreshUserWinnings(); }));
    }
}

// Does not leave the dashboard itself. The move starts in JoinIncomingPublicGameAndGoToLobby, when
// OnJoinedPublicGame reports that the join went through.
void DashboardView::OnClickJoinPublicGame() {
    if (!c.joinPublicGame || !c.retrieveUpcomingPublicGame) return;
    c.joinPublicGame->Join(c.retrieveUpcomingPublicGame->Game());
}

// The page turn waits NavScrollDelaySeconds of game time, and navScroll is tested when the wait
// ends, not when the call is made.
void DashboardView::GoToNavScrollSection(int section) {
    Engine::MainLoop::Current().GetScheduler().After(
        NavScrollDelaySeconds,
        [this, section] {
            if (navScroll) navScroll->GoToPage(section);
        },
        Engine::TimeKind::Game, &Life());
}

void DashboardView::BnClaimWinnings() {
    if (isAnimatingOut) return;
    AnimateOutAndSegue(segueToClaimWinnings);
}

void DashboardView::RefreshAvatar() {
    if (!c.avatarGateway || !avatar) return;
    const Engine::TexturePtr& picture = c.avatarGateway->LocalUserAvatar();
    // With no picture available the avatar keeps the texture it already has.
    if (!picture) return;
    avatar->SetTexture(picture);
    if (auto* fitter = avatar->GetComponent<Delivery::UIAvatarFitter>()) fitter->Fit();
}

void DashboardView::JoinIncomingPublicGameAndGoToLobby() {
    // A second accepted join (a quick second press, or the automatic join beside a press) must not load the
    // contest scene twice.
    if (gameSceneRequested) return;
    // Never lowered again in this view, so one dashboard instance requests the contest scene at
    // most once.
    gameSceneRequested = true;
    if (joinLiveGameButton) joinLiveGameButton->SetInteractable(false);
    if (c.playAudio && c.audioConfig) c.playAudio->Play(c.audioConfig->soundWhenJoinGame, false);
    if (c.resetPrivateGameDataForRecovery) c.resetPrivateGameDataForRecovery();
    if (c.reportEvent) {
        c.reportEvent->Report("GP-DashboardJoin", TelemetryEventType::Ui);
        c.reportEvent->ReportAction("SendJoinButtonClicked");
    }
    AnimateOut();
    // Allows one standard animation time for each animated element, so the load starts after the
    // exit has had time to play. With a time of 0.2 seconds and five elements the wait is 1
    // second; without a config it is 0.
    const double wait =
        config ? static_cast<double>(config->GetTime(Entity::AnimationType::Standard)) * animatedElements.size() : 0;
    Engine::MainLoop::Current().GetScheduler().After(
        wait,
        [this] {
            ClassLog.Info("Loading the contest scene");
            if (c.loadScene) {
                c.loadScene(GameSceneName);
            } else {
                Engine::SceneManager::Current().LoadSceneAsync(GameSceneName);
            }
        },
        Engine::TimeKind::Game, &Life());
}

void DashboardView::ViewWillAppear(UIView* sourceView) {
    AnimatedView::ViewWillAppear(sourceView);
    // ShowPossibleWinnings does nothing while the banner object is active, so it is switched off
    // here to let the banner be shown and updated afresh after AnimateIn.
    if (winnings) winnings->Object().SetActive(false);
    if (c.showBackgroundHands) c.showBackgroundHands->Show();
}

void DashboardView::ViewAppeared() {
    AnimatedView::ViewAppeared();
    if (displayWelcome) {
        if (c.showToast) c.showToast->Show(true, std::string(WelcomeText));
        // Lowered even when there is no toast service, so the greeting is not carried over to a
        // later appearance.
        displayWelcome = false;
    }
    if (liveGameDisplayer) liveGameDisplayer->IsVisible = true;
    Engine::Screen::SetSleepTimeout(Engine::Screen::SleepTimeout::NeverSleep);
}

void DashboardView::ViewWillDisappear() {
    AnimatedView::ViewWillDisappear();
    if (c.showBackgroundHands) c.showBackgroundHands->Hide();
}

void DashboardView::ViewDisappeared(UIView* targetView) {
    AnimatedView::ViewDisappeared(targetView);
    if (liveGameDisplayer) liveGameDisplayer->IsVisible = false;
    Engine::Screen::SetSleepTimeout(Engine::Screen::SleepTimeout::SystemSetting);
}

void DashboardView::AnimateIn() {
    isAnimatingOut = false;
    AnimatedView::AnimateIn();
    // The branch is chosen now and acted on AfterAnimateInSeconds later. A prize that arrives in
    // between does not change the choice, but input is tested at the end of the wait: if it is
    // inactive by then, the weekly branch shows nothing.
    const bool weeklyBranch = !shownPrizeOncePerStart && c.prizeGateway && c.prizeGateway->HasUnclaimedWeeklyPrize();
    Engine::MainLoop::Current().GetScheduler().After(
        AfterAnimateInSeconds,
        [this, weeklyBranch] {
            if (weeklyBranch) {
                if (InputActive()) GoToPrizeWon();
            } else {
                ShowPossibleWinnings();
            }
        },
        Engine::TimeKind::Game, &Life());
}

void DashboardView::GoToPrizeWon() {
    // From here on AnimateIn takes the banner branch, even if the weekly prize is still unclaimed.
    shownPrizeOncePerStart = true;
    // The prize is handed over before the segue starts, so the target view has it by the time it
    // appears.
    if (prizeWon && c.prizeGateway) prizeWon->SetPrize(c.prizeGateway->HasUnclaimedWeeklyPrize());
    if (!isAnimatingOut) AnimateOutAndSegue(segueToPrizeWon);
}

void DashboardView::AnimateOut() {
    // Raised before the base animation runs, so anything that asks during the exit already sees
    // it.
    isAnimatingOut = true;
    SetInputActive(false);
    AnimatedView::AnimateOut();
    if (winnings) winnings->Hide();
}

void DashboardView::ShowPossibleWinnings() {
    if (!c.prizeGateway || !winnings) return;
    // An active banner is left alone, so repeated prize changes do not restart its entrance.
    if (!c.prizeGateway->ActionablePrize() || winnings->Object().ActiveSelf()) return;
    winnings->Show();
    winnings->UpdateWinnings();
}

void DashboardView::AutoRefreshUserWinnings() {
    if (!c.prizeGateway) return;
    // Prize changes are followed from the first received prize on. The flag keeps it to one
    // subscription however many prizes arrive, and subscribing before the refresh means the change
    // it causes is not missed.
    if (!followsPrizeChanges) {
        followsPrizeChanges = true;
        c.prizeGateway->OnPrizesChanged().Subscribe(Life().Guard([this](uint32_t) { ShowPossibleWinnings(); }));
    }
    c.prizeGateway->RefreshUserPrizes();
}

}  // namespace Korvane::Delivery::Views
