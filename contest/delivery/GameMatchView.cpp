/*
 * Runs the battle screen of a contest from events: a found match opens a battle and starts its
 * countdown, a changed match state shows the result, and timers then lead back to waiting for an
 * opponent and tell the server the player is ready. Elimination or a full win ends this loop and
 * moves to another screen. Binding needs both the collaborators and an awoken view, in either
 * order, and happens once. The countdown timers, the two result timers and the hide timer of the
 * "Opponent Inactive" bar are shared state, so a method that starts a new phase first cancels
 * those that could still act on it.
 */
#include "contest/delivery/GameMatchView.h"

#include <chrono>
#include <cmath>
#include <string>

#include "contest/delivery/BattleMovesDisplayer.h"
#include "contest/delivery/HandAnimator.h"
#include "contest/delivery/HistoryDisplayer.h"
#include "contest/delivery/OpponentDisplayer.h"
#include "contest/delivery/PlayerStatsDisplayer.h"
#include "contest/interactor/DetectPlayerLivesLocally.h"
#include "contest/interactor/DetectPrematureMatchResolved.h"
#include "contest/interactor/IShowStatus.h"
#include "contest/interactor/RecoverLobbyOrGameState.h"
#include "engine/core/Disposable.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TaggedLog.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/PunchTween.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "frame/delivery/decoration/UIFlickerGroup.h"
#include "frame/delivery/views/UISegue.h"
#include "frame/entity/AudioGameConfig.h"
#include "frame/interactor/IPlayAudio.h"
#include "frame/interactor/IShowToast.h"
#include "server/gateway/GameHubGateway.h"
#include "server/gateway/IActiveGameInfoGateway.h"
#include "server/gateway/ICheckConnectionGateway.h"
#include "server/gateway/IMatchServiceGateway.h"
#include "server/gateway/IUserGateway.h"
#include "server/interactor/DetectApplicationEvents.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Delivery::Game {

namespace {
constexpr Engine::TaggedLog ClassLog{"MatchView"};
using Entity::Gameplay::MoveType;
using Gateway::Communication::MicroServices::MatchResult;
using Gateway::Communication::MicroServices::MatchType;
using Entity::Telemetry::TelemetryEventType;
}  // namespace

// The whole set is gathered before Setup is called, because Setup may bind at once and Bind reads
// the collaborators straight away. Only pointers are kept, so the resolved objects must outlive
// this view.
void GameMatchView::Inject(Engine::Resolver& resolve) {
    AnimatedView::Inject(resolve);
    Collaborators found;
    found.showStatus = &resolve.Get<Interactor::Game::IShowStatus>();
    found.audioGameConfig = &resolve.Get<Entity::AudioGameConfig>();
    found.playAudio = &resolve.Get<Interactor::IPlayAudio>();
    found.userGateway = &resolve.Get<Gateway::IUserGateway>();
    found.showToast = &resolve.Get<Interactor::IShowToast>();
    found.gameHubGateway = &resolve.Get<Gateway::Communication::MicroServices::GameHubGateway>();
    found.match = &resolve.Get<Interactor::Communication::MicroServices::IMatchServiceGateway>();
    found.detectPlayerLivesLocally = &resolve.Get<Interactor::Game::DetectPlayerLivesLocally>();
    found.checkConnection = &resolve.Get<Gateway::ICheckConnectionGateway>();
    found.recoverLobbyOrGameState = &resolve.Get<Interactor::RecoverLobbyOrGameState>();
    found.reportEvent = &resolve.Get<Interactor::Tracking::IReportEvent>();
    found.detectApplicationEvents = &resolve.Get<Interactor::DetectApplicationEvents>();
    found.activeGameInfo = &resolve.Get<Interactor::IActiveGameInfoGateway>();
    found.detectPrematureMatchResolved = &resolve.Get<Interactor::Game::DetectPrematureMatchResolved>();
    Setup(found);
}

// If the view has not awoken yet, the collaborators are only stored and Awake does the binding. If
// it has, binding happens here.
void GameMatchView::Setup(const Collaborators& found) {
    collaborators = found;
    if (HasAwoken()) Bind();
}

void GameMatchView::Awake() {
    AnimatedView::Awake();
    isFullGameFinished = false;
    // The match gateway serves as the sign that Setup has already run. Without it, binding is left
    // to a later Setup.
    if (collaborators.match) Bind();
}

// Subscribes to the event sources and puts the screen in its first waiting state. Each source is
// optional, and its handlers are skipped when it is null.
void GameMatchView::Bind() {
    // A second pass would subscribe every handler twice, so one found match would start two
    // battles. After a later Setup the handlers read the new collaborators, but the subscriptions
    // stay with the first ones.
    if (bound) return;
    bound = true;
    auto& c = collaborators;
    if (c.match) {
        c.match->OnGameEliminated().Subscribe(Life().Guard([this](uint32_t) {
            // Set before the screen changes, because a result timer may still be pending. It reads
            // this flag when it fires and then sends no "ready for next match".
            isFullGameFinished = true;
            ShowEliminated();
        }));
        c.match->OnFullPoolGameWon().Subscribe(Life().Guard([this](const std::string&) {
            isFullGameFinished = true;
            ShowWon();
        }));
    }
    if (c.detectPlayerLivesLocally) {
        c.detectPlayerLivesLocally->OnGameFinishedLocally().Subscribe(Life().Guard([this](const Engine::Unit&) {
            localFinish.Dispose();
            // The local finish is passed on only after a delay, to the connection check and to the
            // state recovery. A repeated signal drops the pending timer and starts the delay
            // again, so one report goes out for a burst of signals.
            localFinish = Engine::MainLoop::Current().GetScheduler().After(
                LocalFinishDelaySeconds,
                [this] {
                    if (collaborators.checkConnection) collaborators.checkConnection->ReceiveGameFinishedLocally();
                    if (collaborators.recoverLobbyOrGameState) {
                        collaborators.recoverLobbyOrGameState->ReceiveGameFinishedLocally();
                    }
                },
                Engine::TimeKind::Game, &Life());
        }));
    }
    if (c.match) {
        c.match->OnErrorReceived().Subscribe(Life().Guard([this](const std::string& error) {
            SetCountdownShown(false);
            // The error text itself decides here: only a message containing "Reconnecting" brings
            // up the notice, while the countdown is hidden for any error.
            if (error.find("Reconnecting") != std::string::npos) SetNotSentNotice(true);
        }));
    }
    if (c.detectPrematureMatchResolved) {
        c.detectPrematureMatchResolved->OnMatchResolvedTooEarly().Subscribe(
            Life().Guard([this](float) { SetNotSentNotice(true); }));
    }
    if (c.match) {
        c.match->OnMatchFound().Subscribe(Life().Guard([this](const MatchContextData& m) { ShowNewBattle(m); }));
        c.match->OnMatchStateChanged().Subscribe(
            Life().Guard([this](const MatchContextData& m) { ShowBattleResult(m); }));
    }
    if (c.detectApplicationEvents) {
        c.detectApplicationEvents->OnAppGainedFocusWhileLoggedIn().Subscribe(
            Life().Guard([this](const Engine::Unit&) { OnAppGainedFocus(); }));
        c.detectApplicationEvents->OnAppLostFocusWhileLoggedIn().Subscribe(
            Life().Guard([this](const Engine::Unit&) { OnAppLostFocus(); }));
    }
    if (playerHand) playerHand->SetPreGameState(HandType());
    // The first wait is shown without the timer; the wait after a regular match asks for it.
    ShowAwaitingBattle(false);
}

// Gives 0 when there is no user gateway or no user yet. It is read afresh at each use, so a user
// who arrives later is picked up the next time the hand goes to its start.
int GameMatchView::HandType() const {
    if (!collaborators.userGateway) return 0;
    const auto& user = collaborators.userGateway->User();
    return user ? user->HandType : 0;
}

void GameMatchView::ViewAppeared() {
    AnimatedView::ViewAppeared();
    ClassLog.Info("GameMatchView appred it will stop current music and play game music");
    SetNotSentNotice(false);
    if (collaborators.playAudio && collaborators.audioGameConfig) {
        collaborators.playAudio->PlayMusic(collaborators.audioGameConfig->gameMusic);
    }
}

void GameMatchView::SetNotSentNotice(bool shown) {
    if (panelNotMoveSentMessage) panelNotMoveSentMessage->SetActive(shown);
}

void GameMatchView::SetCountdownShown(bool shown) {
    if (battleCountdown) battleCountdown->Object().SetActive(shown);
}

bool GameMatchView::CountdownShown() const { return battleCountdown && battleCountdown->Object().ActiveSelf(); }

// Ends the pending steps of a battle: the two result steps, the countdown ticks and the sending of
// the move. The hide timer of the "Opponent Inactive" bar is not among them and has to be handled
// by the caller.
void GameMatchView::CancelBattleTimers() {
    showBattleResultStream1.Dispose();
    showBattleResultStream2.Dispose();
    for (auto& stream : uiStreams) stream.Dispose();
    uiStreams.clear();
}

// Puts the screen back to the state between battles: the opponent is gone, the player's hand
// slides in from its start and no choice can be made. It is used when binding and again after the
// result of a regular match.
void GameMatchView::ShowAwaitingBattle(bool withTimer) {
    SetNotSentNotice(false);
    if (opponentHand) opponentHand->ResetOutOfScreen();
    if (playerHand) {
        playerHand->GoToStart(HandType());
        playerHand->StartSlide();
    }
    // An "Opponent Inactive" bar still up is taken down first, so that the bar ends on the waiting message.
    if (!opponentInactiveHide.IsDisposed()) HideOpponentInactive();
    if (collaborators.showStatus) collaborators.showStatus->ShowFindingOpponent(withTimer);
    if (opponentDisplayer) opponentDisplayer->Hide();
    if (battleMovesDisplayer) battleMovesDisplayer->ForceDisableAllChoiceButtons();
    // No "move" and no "nextMatch" of an earlier battle may follow once waiting again.
    CancelBattleTimers();
    if (collaborators.reportEvent) collaborators.reportEvent->ReportAction("OnShowFindingOpponent");
}

// Disposing also matters when the timer itself calls this: ShowAwaitingBattle takes a subscription
// that is not disposed as the sign that the bar is still up.
void GameMatchView::HideOpponentInactive() {
    opponentInactiveHide.Dispose();
    if (collaborators.showStatus) collaborators.showStatus->Hide();
}

void GameMatchView::ShowNewBattle(const MatchContextData& context) {
    SetNotSentNotice(false);
    // A result timer left from the previous battle would otherwise fire during this one, put the
    // screen back to waiting and report ready for yet another match.
    CancelBattleTimers();
    auto& c = collaborators;
    if (c.playAudio && c.audioGameConfig) c.playAudio->Play(c.audioGameConfig->opponentJoined, false);
    // The bar is hidden right below, so its timer must go too, or it would later hide whatever
    // status is shown by then.
    opponentInactiveHide.Dispose();
    if (c.showStatus) c.showStatus->Hide();
    if (opponentMoves) opponentMoves->UpdateHistory(context.opponent.recentMoves);
    if (playerMoves) playerMoves->UpdateHistory(context.player.recentMoves);
    if (playerHand) playerHand->GoToStart(context.player.handColor);
    if (opponentHand) {
        opponentHand->GoToStart(context.opponent.handColor);
        opponentHand->StartSlide();
    }
    if (opponentDisplayer) {
        opponentDisplayer->SetInfo(context.opponent.displayName.value_or(""),
                                   context.opponent.profilePhotoUrl.value_or(""),
                                   context.opponent.isGoldenLifeRedeemed);
        opponentDisplayer->Show();
    }
    if (battleMovesDisplayer) battleMovesDisplayer->ResetAndEnableChoiceButtons();
    if (playerStatsDisplayer) {
        playerStatsDisplayer->UpdateGameStats(context.player.matches, context.player.victories,
                                              context.player.regularGameLife, context.player.isGoldenLifeRedeemed);
    }
    StartBattleCountdown(BattleSeconds, false);
    if (c.reportEvent) c.reportEvent->Report("Show New Battle", TelemetryEventType::Ui);
}

// Rebuilds the battle after a reconnection. Unlike ShowNewBattle it plays no joining sound and
// does not slide the opponent's hand in, since the battle is already under way.
void GameMatchView::SetViewFromReconnectedWhileInMatch(MatchContextData match, float remainingSecondsCountdown) {
    const std::string seconds = Interactor::Game::DetectPrematureMatchResolved::InvariantText(remainingSecondsCountdown);
    ClassLog.Info("[MatchView] SetViewFromReconnectedWhileInMatch. Remaining seconds: " + seconds);
    if (collaborators.reportEvent) {
        collaborators.reportEvent->Report("SetViewFromReconnectedWhileInMatch", "remainingSecondsCountdown", seconds,
                                          TelemetryEventType::Ui);
    }
    if (opponentDisplayer) {
        opponentDisplayer->SetInfo(match.opponent.displayName.value_or(""), match.opponent.profilePhotoUrl.value_or(""),
                                   match.opponent.isGoldenLifeRedeemed);
        opponentDisplayer->Show();
    }
    if (opponentHand) opponentHand->GoToStart(match.opponent.handColor);
    if (playerStatsDisplayer) {
        playerStatsDisplayer->UpdateGameStats(match.player.matches, match.player.victories, match.player.regularGameLife,
                                              match.player.isGoldenLifeRedeemed);
    }
    if (opponentMoves) opponentMoves->UpdateHistory(match.opponent.recentMoves);
    if (playerMoves) playerMoves->UpdateHistory(match.player.recentMoves);
    // Part of a second counts as a whole one: with 3.2 seconds remaining the countdown starts at
    // 4.
    StartBattleCountdown(static_cast<int>(std::ceil(remainingSecondsCountdown)), true);
}

void GameMatchView::ClearMatchResultText(Engine::CanvasGroup* banner) {
    if (!banner) return;
    banner->SetAlpha(0);
    if (auto* flicker = banner->Object().GetComponentInChildren<UIFlickerGroup>(true)) flicker->StopAll();
}

void GameMatchView::ClearAllMatchResultTexts() {
    // The running fade is killed before the banners are cleared, as it would otherwise go on
    // changing the alpha that was just set to 0.
    if (resultSequence) resultSequence->Kill(false);
    resultSequence.reset();
    ClearMatchResultText(victoryText);
    ClearMatchResultText(drawText);
    ClearMatchResultText(loseText);
}

// Writes the current value and plays its sound: the end sound for 1, the step sound for any other
// value. The punch is optional and linked to the life of the label it scales.
void GameMatchView::ShowCountdownValue(bool punch) {
    if (!battleCountdown) return;
    battleCountdown->SetText(std::to_string(countDownCurrentValue));
    auto& c = collaborators;
    if (c.playAudio && c.audioGameConfig) {
        c.playAudio->Play(countDownCurrentValue == 1 ? c.audioGameConfig->countdownEnd : c.audioGameConfig->countdownStep,
                          false);
    }
    if (!punch) return;
    auto tween = Engine::Tweens::PunchScale(battleCountdown->GetTransform(), {1.2f, 1.2f, 1.2f}, 0.2, 5, 0.5f);
    tween->SetLink(battleCountdown->Life());
}

// Starts the countdown at the given number and replaces one that is still running. For 5 seconds,
// 5 is shown at once, the ticks after 1 to 5 seconds bring the value down to 0, and the move is
// sent after 6.
void GameMatchView::StartBattleCountdown(int seconds, bool) {
    ClearAllMatchResultTexts();
    for (auto& stream : uiStreams) stream.Dispose();
    uiStreams.clear();
    opponentInactiveHide.Dispose();
    if (collaborators.showStatus) collaborators.showStatus->Hide();
    countDownCurrentValue = seconds;
    // A focus loss noted during an earlier countdown must not be taken off this one.
    startPauseTime.reset();
    SetCountdownShown(true);
    ShowCountdownValue(true);
    auto& scheduler = Engine::MainLoop::Current().GetScheduler();
    auto ticks = std::make_shared<int>(0);
    // The tick has to end its own interval, but the subscription exists only once Every has
    // returned. The shared holder lets the callback reach it, and the shared tick count survives
    // from one call to the next.
    auto interval = std::make_shared<Engine::Subscription>();
    *interval = scheduler.Every(
        1.0,
        [this, ticks, interval, seconds] {
            Tick();
            // The number of ticks decides the end, not the shown value, because that value can
            // drop by several at once when the app regains focus.
            if (++*ticks >= seconds) interval->Dispose();
        },
        Engine::TimeKind::Game, &Life());
    // Kept here as well, so that the interval can be ended early when the battle is over or
    // replaced.
    uiStreams.push_back(*interval);
    // Sending waits one second beyond the last tick. The choice buttons are dealt with after the
    // send, and only if no move was picked.
    uiStreams.push_back(scheduler.After(
        seconds + 1.0,
        [this] {
            if (collaborators.match) collaborators.match->SendSetMove();
            if (battleMovesDisplayer) battleMovesDisplayer->DisableAllChoiceButtonsIfNoMovePicked();
        },
        Engine::TimeKind::Game, &Life()));
}

void GameMatchView::Tick() {
    --countDownCurrentValue;
    // The scale is put back before a new punch, so that what is left of the previous one does not
    // add up.
    if (battleCountdown) battleCountdown->GetTransform().SetLocalScale({1, 1, 1});
    // The sound and punch come only when the text really changes. At 0 or below nothing is
    // written, and the line after this block hides the label.
    if (countDownCurrentValue > 0 && battleCountdown &&
        battleCountdown->GetText() != std::to_string(countDownCurrentValue)) {
        ShowCountdownValue(true);
    }
    SetCountdownShown(countDownCurrentValue > 0);
}

void GameMatchView::Update() {
    const bool noticeShown = panelNotMoveSentMessage && panelNotMoveSentMessage->ActiveSelf();
    // The text is blanked while the notice is up, or once the value is below -1, which takes a
    // correction for time away. The check for existing text avoids setting it again on every
    // frame.
    if ((countDownCurrentValue < -1 || noticeShown) && battleCountdown && !battleCountdown->GetText().empty()) {
        battleCountdown->SetText("");
    }
}

void GameMatchView::OnAppLostFocus() {
    // Minimising raises the loss twice: the first moment counts.
    if (!CountdownShown() || startPauseTime) return;
    startPauseTime = Engine::MainLoop::Current().Clock().LocalNow();
}

// Takes the time spent away off the shown number. Only the number moves: the interval and the
// timer that sends the move keep their own schedule.
void GameMatchView::OnAppGainedFocus() {
    if (!startPauseTime) return;
    const auto away = Engine::MainLoop::Current().Clock().LocalNow() - *startPauseTime;
    // Cleared before the visibility check, so that a moment noted for a countdown that has since
    // disappeared is not used for a later one.
    startPauseTime.reset();
    if (!CountdownShown()) return;
    const auto secondsComponent = std::chrono::duration_cast<std::chrono::seconds>(away).count() % 60;
    // Fractions are dropped: with 8 showing and 3.8 seconds away, 3 is taken off and 5 is shown.
    // With 2 showing and 5.2 seconds away the value becomes -3 and the text is emptied.
    countDownCurrentValue -= static_cast<int32_t>(secondsComponent);
    if (battleCountdown) battleCountdown->SetText(countDownCurrentValue > 0 ? std::to_string(countDownCurrentValue) : "");
}

// A hand goes to the centre only if its player made a move; with Na it is changed but stays where
// it is.
void GameMatchView::RevealHands(const MatchContextData& context) {
    if (playerHand) {
        playerHand->ChangeHand(context.player.matchMove, context.player.handColor);
        if (context.player.matchMove != MoveType::Na) playerHand->GoToCenter();
    }
    if (opponentHand) {
        opponentHand->ChangeHand(context.opponent.matchMove, context.opponent.handColor);
        if (context.opponent.matchMove != MoveType::Na) opponentHand->GoToCenter();
    }
    if (context.opponent.matchMove == MoveType::Na && collaborators.showStatus) {
        collaborators.showStatus->ShowOpponentInactive();
        opponentInactiveHide.Dispose();
        // The bar takes itself down after a while. The previous timer is disposed first, so that
        // it cannot cut this bar short.
        opponentInactiveHide = Engine::MainLoop::Current().GetScheduler().After(
            OpponentInactiveSeconds, [this] { HideOpponentInactive(); }, Engine::TimeKind::Game, &Life());
    }
    if (collaborators.playAudio && collaborators.audioGameConfig) {
        collaborators.playAudio->Play(collaborators.audioGameConfig->handReveal, false);
    }
}

// If neither player moved, an unknown result is nothing unusual and passes silently. If at least
// one did, it is logged, reported and shown to the player as a server error.
void GameMatchView::CheckAndReportNotKnownResult(const MatchContextData& context) {
    if (context.player.matchMove == MoveType::Na && context.opponent.matchMove == MoveType::Na) return;
    ClassLog.Warning("MatchResultNotKnown even if a player sent a move");
    if (collaborators.reportEvent) collaborators.reportEvent->Report("MatchResultNotKnown", TelemetryEventType::Ui);
    if (collaborators.showToast) collaborators.showToast->ShowServerError(std::string(NotKnownError));
}

// Fades the banner in, holds it and fades it out, so it takes two fade times plus the stay. A null
// banner is allowed and shows nothing.
void GameMatchView::ShowBanner(Engine::CanvasGroup* banner) {
    resultBanner = banner;
    if (!banner) return;
    banner->SetAlpha(0);
    if (auto* flicker = banner->Object().GetComponentInChildren<UIFlickerGroup>(true)) flicker->PlayAll();
    auto in = Engine::UiTweens::Fade(*banner, 1, BannerFadeSeconds);
    in->SetEase(Engine::Ease::InOutSine);
    auto out = Engine::UiTweens::Fade(*banner, 0, BannerFadeSeconds);
    out->SetEase(Engine::Ease::InOutSine);
    auto sequence = Engine::Tweens::NewSequence();
    sequence->Append(in).AppendInterval(BannerStaySeconds).Append(out);
    // The callback captures only the banner and is guarded by the banner's own life, while the
    // sequence as a whole is linked to the view.
    sequence->OnComplete(banner->Life().Guard([banner] { ClearMatchResultText(banner); }));
    sequence->SetLink(Life());
    resultSequence = sequence;
}

// Shows the outcome in two timed steps: hands, banner and statistics at once, then the opponent is
// cleared away, and last comes the return to waiting.
void GameMatchView::ShowBattleResult(const MatchContextData& context) {
    ClassLog.Info("Show Battle Result");
    auto& c = collaborators;
    if (c.reportEvent) c.reportEvent->Report("Show Battle Result", TelemetryEventType::Ui);
    SetNotSentNotice(false);
    SetCountdownShown(false);
    opponentInactiveHide.Dispose();
    // The old status has to be hidden before the hands are revealed, because RevealHands may put
    // up the "Opponent Inactive" bar, which would vanish if this came later.
    if (c.showStatus) c.showStatus->Hide();
    if (battleMovesDisplayer) battleMovesDisplayer->DisableAllChoiceButtonsIfNoMovePicked();
    RevealHands(context);

    // The losing banner is the default, so it is used for a defeat and also for a result that is
    // not known.
    Engine::CanvasGroup* banner = loseText;
    switch (context.result) {
        case MatchResult::PlayerWinner:
            banner = victoryText;
            if (c.reportEvent) c.reportEvent->ReportAction("LogContestSpecificEvent", "Victory");
            if (c.playAudio && c.audioGameConfig) c.playAudio->Play(c.audioGameConfig->victorySingle, false);
            break;
        case MatchResult::OpponentWinner:
            if (c.reportEvent) c.reportEvent->ReportAction("LogContestSpecificEvent", "Defeat");
            break;
        case MatchResult::Draw:
            banner = drawText;
            if (c.reportEvent) c.reportEvent->ReportAction("LogContestSpecificEvent", "Survive");
            break;
        default:
            CheckAndReportNotKnownResult(context);
            break;
    }
    // The locally detected number of lives takes precedence; the figure in the match data is used
    // only when there is no detector.
    const int lives = c.detectPlayerLivesLocally ? c.detectPlayerLivesLocally->Detect(context)
                                                 : context.player.regularGameLife;
    if (playerStatsDisplayer) {
        playerStatsDisplayer->UpdateGameStats(context.player.matches, context.player.victories, lives,
                                              context.player.isGoldenLifeRedeemed);
    }
    // Must come before ShowBanner, since it kills the stored sequence and would otherwise stop the
    // new banner's fade.
    ClearAllMatchResultTexts();
    ShowBanner(banner);

    showBattleResultStream1.Dispose();
    showBattleResultStream2.Dispose();
    // The two values are copied out for the timers, because the context is only a reference and
    // may be gone when they fire.
    const bool regular = context.type == MatchType::RegularMatch;
    const bool askForExtraLife = context.player.needAskForRedeemGoldenLife;
    auto& scheduler = Engine::MainLoop::Current().GetScheduler();
    showBattleResultStream1 = scheduler.After(
        ResultFirstSeconds,
        [this, regular, askForExtraLife] {
            if (opponentHand) opponentHand->ResetOutOfScreen();
            if (opponentDisplayer) opponentDisplayer->Hide();
            if (battleMovesDisplayer) battleMovesDisplayer->ForceDisableAllChoiceButtons();
            if (playerHand) playerHand->GoToStart(HandType());
            // Started inside the first step, so its delay counts from the moment the opponent is
            // cleared. The wait for the next match thus begins after the sum of both delays.
            showBattleResultStream2 = Engine::MainLoop::Current().GetScheduler().After(
                ResultSecondSeconds,
                [this, regular, askForExtraLife] {
                    if (regular) ShowAwaitingBattle(true);
                    // Ready is held back while the player has to be asked about the golden life,
                    // and once the contest is over. The finished flag is read now, not when the
                    // result came in, so an elimination that arrives during the wait still counts.
                    if (!askForExtraLife && !isFullGameFinished && collaborators.match) {
                        collaborators.match->SendReadyForNextMatch(std::nullopt);
                    }
                },
                Engine::TimeKind::Game, &Life());
        },
        Engine::TimeKind::Game, &Life());
}

void GameMatchView::ShowEliminated() { EndContest(segueToEliminated, "OnShowEliminated"); }

void GameMatchView::ShowWon() { EndContest(segueToVictory, "OnShowWon"); }

// The common end for elimination and victory. The active game is reset before the segue starts,
// and the hub is disposed last, after the screen change has been requested. A missing segue does
// not stop the clean-up.
void GameMatchView::EndContest(Views::UISegue* segue, const char* action) {
    auto& c = collaborators;
    if (c.reportEvent) c.reportEvent->ReportAction("StoreEvent", "AppClose");
    if (c.activeGameInfo) c.activeGameInfo->Reset();
    if (segue) segue->Perform();
    if (c.reportEvent) c.reportEvent->ReportAction(action);
    ClassLog.Info("Closing gameHub");
    if (c.gameHubGateway) c.gameHubGateway->Dispose();
}

}  // namespace Korvane::Delivery::Game
