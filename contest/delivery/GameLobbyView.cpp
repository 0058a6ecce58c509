/*
 * Runs a contest's lobby from joining to the hand-over to the battle screen. Once the view has
 * appeared and the contest checks out, JoinGame subscribes to the gateways and connects to the hub
 * last; the connection leads to JoinLobby, and the joined lobby starts two per-frame countdowns. A
 * contest start, a found match or a recovered status leads to GoToGameView, which drops the
 * subscriptions and stops both clocks. The recovery paths ask for the contest's status, then
 * resume, show the eliminated screen or reboot. Several flags keep repeated signals from repeating
 * their effects.
 */
#include "contest/delivery/GameLobbyView.h"

#include <chrono>
#include <cstdio>

#include "contest/interactor/IShowTension.h"
#include "contest/delivery/PromoteExtraLivesView.h"
#include "contest/interactor/DetectGameInactivity.h"
#include "contest/interactor/GetGameMedia.h"
#include "contest/interactor/RecoverLobbyOrGameState.h"
#include "contest/interactor/RecoverRejoinGameDataLocally.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Resolver.h"
#include "engine/core/TaggedLog.h"
#include "engine/prefs/IPreferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Screen.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/entity/AudioGameConfig.h"
#include "frame/entity/GameFlags.h"
#include "frame/interactor/IPlayAudio.h"
#include "frame/interactor/IShowDialog.h"
#include "server/gateway/ApiCaller.h"
#include "server/gateway/GameEntityOperations.h"
#include "server/gateway/GameHubGateway.h"
#include "server/gateway/IActiveGameInfoGateway.h"
#include "server/gateway/ICheckConnectionGateway.h"
#include "server/gateway/ILobbyServiceGateway.h"
#include "server/gateway/IMatchServiceGateway.h"
#include "server/gateway/INotificationServiceGateway.h"
#include "server/interactor/DetectApplicationEvents.h"
#include "server/interactor/IGetGameStatus.h"
#include "server/interactor/RecoverStateOnConnectionLost.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Delivery::Game {

namespace {
constexpr Engine::TaggedLog ClassLog{"LobbyView"};
using Entity::Telemetry::TelemetryEventType;
using Gateway::GameEntityOperations;
using Gateway::Communication::MicroServices::GameStatus;
using Gateway::HubConnectionState;
using Gateway::Communication::MicroServices::LobbyState;
using Gateway::Communication::MicroServices::PlayerStatus;

const char* TrueFalse(bool value) { return value ? "True" : "False"; }
}  // namespace

void GameLobbyView::Inject(Engine::Resolver& resolve) {
    AnimatedView::Inject(resolve);
    Collaborators found;
    found.playAudio = resolve.TryGet<Interactor::IPlayAudio>();
    found.audio = resolve.TryGet<Entity::AudioGameConfig>();
    found.activeGame = resolve.TryGet<Interactor::IActiveGameInfoGateway>();
    found.showDialog = resolve.TryGet<Interactor::IShowDialog>();
    found.notifications = resolve.TryGet<Interactor::Communication::MicroServices::INotificationServiceGateway>();
    found.gameHub = resolve.TryGet<Gateway::Communication::MicroServices::GameHubGateway>();
    found.lobby = resolve.TryGet<Interactor::Communication::MicroServices::ILobbyServiceGateway>();
    found.match = resolve.TryGet<Interactor::Communication::MicroServices::IMatchServiceGateway>();
    found.recoverLobbyOrGameState = resolve.TryGet<Interactor::RecoverLobbyOrGameState>();
    found.recoverRejoinGameData = resolve.TryGet<Interactor::Game::RecoverRejoinGameDataLocally>();
    found.getGameStatus = resolve.TryGet<Interactor::Communication::IGetGameStatus>();
    found.reportEvent = resolve.TryGet<Interactor::Tracking::IReportEvent>();
    found.checkConnection = resolve.TryGet<Gateway::ICheckConnectionGateway>();
    found.detectApplicationEvents = resolve.TryGet<Interactor::DetectApplicationEvents>();
    found.detectGameInactivity = resolve.TryGet<Interactor::Game::DetectGameInactivity>();
    found.getGameMedia = resolve.TryGet<Interactor::GetGameMedia>();
    found.recoverStateOnConnectionLost = resolve.TryGet<Interactor::RecoverStateOnConnectionLost>();
    found.preferences = resolve.TryGet<Engine::IPreferences>();
    found.clock = resolve.TryGet<Engine::IClock>();
    // Setup replaces the whole struct, so hooks given earlier are copied over first. The reset
    // hook then gives way to the tension overlay when one is bound.
    found.loadScene = c.loadScene;
    found.resetTensionCounter = c.resetTensionCounter;
    if (auto* tension = resolve.TryGet<Interactor::Game::IShowTension>()) {
        found.resetTensionCounter = [tension] { tension->ResetCounter(); };
    }
    Setup(std::move(found));
}

void GameLobbyView::Setup(Collaborators collaborators) { c = std::move(collaborators); }

// Without a gateway this gives a static empty optional, so callers have one thing to test and the
// returned reference stays valid.
const std::optional<Entity::GameInfoEntity>& GameLobbyView::Game() const {
    static const std::optional<Entity::GameInfoEntity> none;
    return c.activeGame ? c.activeGame->Game() : none;
}

// Put before the store event names: leaving the lobby of a private contest reports
// "PG-LeaveLobby", of another one "GP-LeaveLobby".
std::string GameLobbyView::TenantPrefix() const { return GameEntityOperations::IsPrivateGame(Game()) ? "PG-" : "GP-"; }

void GameLobbyView::Play(const Entity::SoundClipPtr& clip) {
    if (c.playAudio && clip) c.playAudio->Play(clip, false);
}

void GameLobbyView::Awake() {
    AnimatedView::Awake();
    // The player watches a countdown without touching the phone: the screen stays awake until an end screen
    // is left.
    Engine::Screen::SetSleepTimeout(Engine::Screen::SleepTimeout::NeverSleep);
    // Has to start inactive: AnimateToGetReady takes an active object to mean that the step has
    // already been shown.
    if (getReadyParent) getReadyParent->SetActive(false);
    if (foregroundImage) foregroundImage->SetEnabled(false);
    if (c.resetTensionCounter) c.resetTensionCounter();
    if (detailsButton) {
        subscriptions.Add(detailsButton->OnClick().Subscribe(Life().Guard([this](const Engine::Unit&) {
            if (fadeInPrizeDetails) fadeInPrizeDetails();
        })));
    }
    if (setupPrizeDetails && Game()) setupPrizeDetails(*Game());
    // The flag is read when a status request of the lobby recovery fails: after such a disconnect
    // the view stays instead of rebooting.
    if (c.recoverStateOnConnectionLost) {
        subscriptions.Add(c.recoverStateOnConnectionLost->OnDisconnectBeforeLobbyEnd().Subscribe(
            Life().Guard([this](const Engine::Unit&) { isInDisconnectFromLobby = true; })));
    }
}

void GameLobbyView::ViewAppeared() {
    AnimatedView::ViewAppeared();
    // Both checks come before any subscription or connection. An invalid contest only leads back
    // to the dashboard, while a valid one without a usable lobby id also has its recovery state
    // reset.
    if (!GameEntityOperations::IsValid(Game())) {
        ClassLog.Warning("Returning to dashboard as Active game is invalid");
        LeaveGameLobby();
        return;
    }
    if (!GameEntityOperations::HasValidLobbyId(Game())) {
        ClassLog.Warning("Resetting recovery data and rebooting as lobbyId is invalid");
        ResetAndReboot();
        return;
    }
    PrepareUi();
    JoinGame();
    if (c.reportEvent) c.reportEvent->ReportAction("LogContestSpecificEvent", "JoinLobby");
    // The flag outlives this view, so it is cleared on use; otherwise the next lobby would be
    // reported as joined from a notification too.
    if (Entity::GameFlags::GotPushForGame) {
        Entity::GameFlags::GotPushForGame = false;
        if (c.reportEvent) c.reportEvent->Report("GP-NotificationJoin", TelemetryEventType::Ui);
    }
}

void GameLobbyView::PrepareUi() {
    SetupViewImages();
    // Set before SetupPrizes, which hides the details button for a contest with cash prizes only.
    isCashGame = Game() && GameEntityOperations::IsEntirelyCashPrize(*Game());
    SetupPrizes();
    if (countdown) countdown->SetText(NoCountdownText);
}

void GameLobbyView::SetupViewImages() {
    if (!c.getGameMedia) return;
    c.getGameMedia->GetBackgroundImage(Life().Guard([this](Engine::SpritePtr sprite) {
        if (sprite && backgroundImage) backgroundImage->SetSprite(std::move(sprite));
    }));
    // Awake switched the foreground off; it comes on only together with a sprite, so a failed or
    // late picture leaves no blank image.
    c.getGameMedia->GetLobbyForegroundImage(Life().Guard([this](Engine::SpritePtr sprite) {
        if (!sprite || !foregroundImage) return;
        foregroundImage->SetEnabled(true);
        foregroundImage->SetSprite(std::move(sprite));
    }));
}

void GameLobbyView::SetupPrizes() {
    if (detailsButton) detailsButton->Object().SetActive(!isCashGame);
    const auto& game = Game();
    const Entity::ConsolationPrizeEntity* consolation =
        game && game->ConsolationPrize() ? &*game->ConsolationPrize() : nullptr;
    // A missing consolation prize counts as 0 winners, and 0 blanks both texts. With 4 winners the
    // label reads "4 RUNNERS UP". The pointer is read below only when the count is above 0, so it
    // is not null there.
    const int32_t runnersUp = consolation ? consolation->AmountOfWinners() : 0;
    if (finalFiveLabelText) finalFiveLabelText->SetText(runnersUp > 0 ? std::to_string(runnersUp) + " RUNNERS UP" : "");
    if (consolationPrize) consolationPrize->SetText(runnersUp > 0 ? consolation->Name() : "");
    const std::string main = game && game->MainPrize() ? game->MainPrize()->Name() : "";
    for (Engine::Text* label : mainPrize) {
        if (label) label->SetText(main);
    }
}

// Runs at each lobby join and reads the contest again, so the labels follow what the gateway holds
// by then.
void GameLobbyView::ShowPrizeNames() {
    const auto& game = Game();
    const std::string main = game && game->MainPrize() ? game->MainPrize()->Name() : "";
    for (Engine::Text* label : mainPrize) {
        if (label) label->SetText(main);
    }
    if (consolationPrize) consolationPrize->SetText(game && game->ConsolationPrize() ? game->ConsolationPrize()->Name() : "");
}

void GameLobbyView::JoinLobby() {
    if (c.lobby && Game()) c.lobby->JoinLobby(*Game(), false);
}

// Subscribes to everything first and connects in the last step, so that no signal set off by the
// connection is missed. The subscriptions share one container, which lets GoToGameView end them
// together.
void GameLobbyView::JoinGame() {
    auto& waiting = disposablesWhenGoToGameView;
    if (c.gameHub) {
        waiting.Add(c.gameHub->OnReconnected().Subscribe(Life().Guard([this](const Engine::Unit&) { JoinLobby(); })));
        waiting.Add(c.gameHub->OnConnected().Subscribe(Life().Guard([this](uint32_t) { JoinLobby(); })));
        // After the "Join" above, so that the first connection joins before it resumes a recovered contest.
        waiting.Add(c.gameHub->OnConnected().Subscribe(Life().Guard([this](uint32_t) {
            // Only the first connection looks at the recovery flags; later ones just join the
            // lobby through the subscription above.
            if (wasJoinedToAGame) return;
            wasJoinedToAGame = true;
            LoadOnGameHubConnected();
        })));
        // A connection left over from an earlier lobby belongs to another contest.
        if (c.gameHub->ConnectionState() == HubConnectionState::Connected) c.gameHub->CloseConnection();
    }
    if (c.notifications) {
        waiting.Add(c.notifications->OnGameStarted().Subscribe(Life().Guard([this](const auto&) {
            if (c.reportEvent) {
                c.reportEvent->ReportAction("LogContestSpecificEvent", "PlaysGame");
                c.reportEvent->ReportAction("StoreEvent", TenantPrefix() + "LeaveGame");
            }
            if (c.preferences) {
                // Counts contests that have started, not lobbies visited, and is stored before the
                // view leaves. PromoteExtraLivesView owns the counter.
                PromoteExtraLivesView::SetGameCounter(*c.preferences,
                                                      PromoteExtraLivesView::GameCounter(*c.preferences) + 1);
            }
            GoToGameView();
        })));
    }
    if (c.match) {
        waiting.Add(c.match->OnMatchFound().Subscribe(Life().Guard([this](const auto&) {
            // GoToGameView sets this flag, so a match found after the contest's start signal does
            // not begin a second segue.
            if (!hasShownMatchView) GoToGameView();
        })));
    }
    if (c.lobby) {
        waiting.Add(c.lobby->OnLobbyJoined().Subscribe(Life().Guard([this](const auto&) {
            if (c.reportEvent) c.reportEvent->ReportAction("StoreEvent", TenantPrefix() + "LeaveLobby");
            ShowCountdown();
            // The lobby can be joined again after a reconnection. The countdown then restarts from
            // the contest's date, but the sound plays once per view.
            if (!hasPlayedCountdownshown) {
                hasPlayedCountdownshown = true;
                if (c.audio) Play(c.audio->countdownAppeared);
            }
            ShowPrizeNames();
        })));
        waiting.Add(c.lobby->OnLobbyUpdated().Subscribe(Life().Guard(
            [this](const Gateway::Communication::MicroServices::JoinedLobbyData& data) {
                // An update for an open lobby restarts the countdown, which picks up a changed
                // contest date. Other states leave the running countdown alone.
                if (data.state == LobbyState::Open) ShowCountdown();
            })));
    }
    if (c.detectApplicationEvents) {
        waiting.Add(c.detectApplicationEvents->OnAppGainedFocusWhileLoggedIn().Subscribe(
            Life().Guard([this](const Engine::Unit&) {
                ClassLog.Info(
                    "(IGNORED) It will join to lobby as application gain focus and it may be connected to de hub but "
                    "not joined to the lobby");
                // Drops the wait of an earlier focus gain, so at most one is pending. This path
                // only logs; the joining itself is done by the connection subscriptions above.
                focusConnectedWait.Dispose();
                if (!c.gameHub) return;
                focusConnectedWait = c.gameHub->OnConnected().Subscribe(Life().Guard([this](uint32_t) {
                    focusConnectedWait.Dispose();
                    ClassLog.Info(
                        "(IGNORED) It will join to lobby as application gain focus and now is connected but not "
                        "joined to the lobby");
                }));
            })));
    }
    if (c.detectGameInactivity) {
        // Inactivity may mean that a start or end signal never came, so the status is asked for
        // and the screen follows the answer.
        waiting.Add(c.detectGameInactivity->OnInactivityDetected().Subscribe(
            Life().Guard([this](const Engine::Unit&) { CheckStatusInGameAndForceResolveUi(); })));
    }
    // Kept last: the join and recovery handlers must be in place before the hub can report a
    // connection.
    if (c.gameHub && Game()) c.gameHub->Connect(Game()->Id().ToString(), false);
}

std::string GameLobbyView::RecoveryData() const {
    const auto& game = Game();
    if (!game) return {};
    return "TenantId: " + game->TenantId() + ", MainPrize: " + (game->MainPrize() ? game->MainPrize()->Name() : "") +
           ", GameId: " + game->Id().ToString();
}

// Recovery from a battle goes before recovery from a lobby when both flags are set. With neither
// set there is nothing to resume, and the plain join on connection is enough.
void GameLobbyView::LoadOnGameHubConnected() {
    if (!c.recoverLobbyOrGameState) return;
    if (c.recoverLobbyOrGameState->CameFromRecoveryFromGame) {
        CheckStatusInGameAndForceResolveUi();
        // Sent as soon as the status request is started, whatever its answer; the lobby recovery
        // below reports only after a joinable status.
        if (c.reportEvent) c.reportEvent->Report("Recovery in game", "Data", RecoveryData(), TelemetryEventType::Ui);
        return;
    }
    if (!c.recoverLobbyOrGameState->CameFromRecoveryFromLobby || !c.getGameStatus) return;
    c.getGameStatus->Get(
        Game(),
        Life().Guard([this](const Interactor::Communication::IGetGameStatus::GameStatusInfo& status) {
            // A contest that can no longer be joined has nothing to resume, so the recovery state
            // is reset instead of joining.
            if (!status.IsContestJoinable) {
                ResetAndReboot();
                return;
            }
            JoinLobby();
            if (c.reportEvent) {
                c.reportEvent->Report("Recovery in lobby", "Data", RecoveryData(), TelemetryEventType::Ui);
            }
        }),
        Life().Guard([this](const std::optional<std::string>& error) {
            const bool network = Gateway::ApiCaller::IsNetworkError(error);
            ClassLog.Error("Error getting game status for rejoin: " + error.value_or("") +
                           " is networkError: " + TrueFalse(network));
            // After a network error, or a disconnect noted before the lobby ended, the view stays,
            // as the hub subscriptions can still act on a new connection. Other errors reset and
            // reboot.
            if (!isInDisconnectFromLobby && !network) ResetAndReboot();
        }));
}

// Serves both the recovery from a battle and the inactivity check. The answer, not the view's own
// state, decides where the player goes.
void GameLobbyView::CheckStatusInGameAndForceResolveUi() {
    if (!c.getGameStatus) return;
    c.getGameStatus->Get(
        Game(),
        Life().Guard([this](const Interactor::Communication::IGetGameStatus::GameStatusInfo& status) {
            if (!status.IsContestJoinable) {
                // The player is told that the contest has ended and the reboot waits for the
                // dialog's callback. Without a dialog service it happens at once.
                if (!c.showDialog) {
                    ResetAndReboot();
                    return;
                }
                c.showDialog->Show(GameEndedTitle, GameEndedMessage, GameEndedButton,
                                   Life().Guard([this] { ResetAndReboot(); }), true);
                return;
            }
            switch (status.PlayerStatus) {
                case PlayerStatus::GameOver:
                    if (c.reportEvent) c.reportEvent->ReportAction("StoreEvent", "AppClose");
                    // Clears the contest for other readers too, so a view that needs its prize
                    // must have read it before; GameEliminatedView does so in Awake.
                    if (c.activeGame) c.activeGame->Reset();
                    AnimateOutAndSegue(segueToEliminated);
                    if (c.checkConnection) c.checkConnection->ReceiveGameFinishedFromGameStatus();
                    if (c.gameHub) c.gameHub->Dispose();
                    break;
                case PlayerStatus::Winner:
                    // Passed on before the reboot is requested, so the connection check hears of
                    // the finished contest first.
                    if (c.checkConnection) c.checkConnection->ReceiveGameFinishedFromGameStatus();
                    ResetAndReboot();
                    break;
                case PlayerStatus::ReconnectedWhileInMatch:
                    GoToGameView();
                    break;
                // A status without a case of its own causes no segue here and is left to the
                // recovery of the rejoin data.
                default:
                    if (c.recoverRejoinGameData) c.recoverRejoinGameData->Recover();
                    break;
            }
        }),
        Life().Guard([this](const std::optional<std::string>& error) {
            const bool network = Gateway::ApiCaller::IsNetworkError(error);
            ClassLog.Error("Error getting game status: " + error.value_or("") + " is networkError: " +
                           TrueFalse(network));
            // A network error says nothing about the contest, so the view stays as it is; with
            // other errors the state cannot be settled and is reset.
            if (!network) ResetAndReboot();
        }));
}

void GameLobbyView::StopCountdown() {
    countdownStream.Dispose();
    countdownRunning = false;
}

void GameLobbyView::StopCountdownEnding() {
    countdownEndingStream.Dispose();
    countdownEndingRunning = false;
}

// Can be called again at any time: the running stream is stopped first, so a rejoin or update
// never leaves two callbacks writing the text. Without a contest or a clock nothing starts.
void GameLobbyView::ShowCountdown() {
    const auto& game = Game();
    if (!game || !c.clock) return;
    StopCountdown();
    // The text counts to one second before the start. For a start at 12:00:00 the target is
    // 11:59:59, so at 11:58:54 there are 65 seconds left and the text is "01:05".
    const Engine::DateTime target = game->Date() - std::chrono::seconds(1);
    countdownRunning = true;
    // The target is captured by value, so a changed contest date takes effect only when
    // ShowCountdown runs again.
    countdownStream = Engine::MainLoop::Current().GetScheduler().EveryFrame([this, target] { CountdownFrame(target); },
                                                                            &Life());
    PlayCountdownEnding();
}

void GameLobbyView::CountdownFrame(Engine::DateTime target) {
    const Engine::DateTime now = Engine::UtcNow(*c.clock);
    // Past this check the time left is above zero, so the floored seconds below are 0 or more and
    // the remainders are never negative.
    if (now >= target) {
        StopCountdown();
        return;
    }
    // Whole seconds left, hours included: the cues and the get-ready step follow the whole time, the text
    // shows minutes and seconds only.
    const auto left = std::chrono::floor<std::chrono::seconds>(target - now).count();
    // With 3725 seconds left this is 62, so minutes is 2, seconds is 5 and the text reads "02:05".
    // The cue tests the full 62: at 3620 seconds the text reads "00:20", but an hour is still to
    // go.
    const long long minutesInAll = left / 60;
    const int minutes = static_cast<int>(minutesInAll % 60);
    const int seconds = static_cast<int>(left % 60);
    // The flag stays set when the countdown restarts, so the cue is not repeated after a rejoin. A
    // player who comes in late hears it on the first frame.
    if (minutesInAll <= 0 && seconds <= HurryUpSeconds && !hadDone30SecTimeFx) {
        hadDone30SecTimeFx = true;
        if (c.audio) Play(c.audio->hurryUpInLobyCountdown);
    }
    if (left > 0) {
        // Both numbers are remainders of 60, so the text is at most "59:59" and fits with room to
        // spare.
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
        if (countdown) countdown->SetText(text);
    } else if (!countdown || countdown->GetText() != LastSecondText) {
        // Reached when less than a whole second is left to the target. The changed text keeps
        // later frames out of this branch; without a label, AnimateToGetReady's own check stops
        // the repeats.
        if (countdown) countdown->SetText(LastSecondText);
        AnimateToGetReady();
    }
}

// A stream of its own, because it measures to the real start and must outlast the text countdown,
// which stops a second earlier.
void GameLobbyView::PlayCountdownEnding() {
    const auto& game = Game();
    if (!game || !c.clock) return;
    StopCountdownEnding();
    const Engine::DateTime start = game->Date();
    countdownEndingRunning = true;
    countdownEndingStream = Engine::MainLoop::Current().GetScheduler().EveryFrame(
        [this, start] {
            const float left = std::chrono::duration<float>(start - Engine::UtcNow(*c.clock)).count();
            if (left > CountdownEndingSeconds) return;
            // Stopped before the flag is tested, so a stream started by a later rejoin also ends
            // on its first frame in range, without a second fade or sound.
            StopCountdownEnding();
            if (isCountdownEnding) return;
            // The lower bound keeps the division below away from zero and from negative values
            // when the start has been reached or passed.
            const float secondsLeft = left < LeastSecondsLeftForFade ? LeastSecondsLeftForFade : left;
            // The less time is left, the faster the music fades: with the full ending time left
            // the factor is 1, with half of it left 2.
            const float speed = CountdownEndingFadeSpeed * static_cast<float>(CountdownEndingSeconds) / secondsLeft;
            if (c.playAudio) c.playAudio->StopCurrentMusic(true, speed);
            if (c.audio) Play(c.audio->lobbyCountdownEnding);
            isCountdownEnding = true;
        },
        &Life());
}

void GameLobbyView::AnimateToGetReady() {
    // Already active means already shown, so repeated calls restart neither the move nor the
    // sound.
    if (!getReadyParent || getReadyParent->ActiveSelf()) return;
    if (countdownParent) countdownParent->SetActive(false);
    getReadyParent->SetActive(true);
    // Moves from wherever the scene placed the object to local x 0, so its starting offset is set
    // by the scene data.
    auto move = Engine::Tweens::LocalMoveX(getReadyParent->GetTransform(), 0, GetReadySeconds);
    move->SetEase(Engine::Ease::OutElastic, 1.2f, 0.5f);
    move->SetLink(Life());
    if (c.audio) Play(c.audio->getReadyShown);
}

void GameLobbyView::GoToGameView() {
    ClassLog.Info("Going to GameView");
    // Everything that could navigate or restart a countdown is dropped before the segue, or a late
    // signal could act on a view that is leaving. The focus wait is held outside the container and
    // needs its own call.
    disposablesWhenGoToGameView.Dispose();
    focusConnectedWait.Dispose();
    StopCountdown();
    StopCountdownEnding();
    hasShownMatchView = true;
    AnimateOutAndSegue(segueToGame);
}

// Waits for the standard animation time before loading the dashboard, so the exit can be seen;
// without a config the wait is 0. A given loadScene takes the place of the scene manager.
void GameLobbyView::LeaveGameLobby() {
    AnimateOut();
    const double wait = config ? config->GetTime(Entity::AnimationType::Standard) : 0;
    Engine::MainLoop::Current().GetScheduler().After(
        wait,
        [this] {
            if (c.loadScene) {
                c.loadScene(DashboardSceneName);
            } else if (auto* scenes = Engine::SceneManager::CurrentOrNull()) {
                scenes->LoadScene(DashboardSceneName);
            }
        },
        Engine::TimeKind::Game, &Life());
}

// The shared way out for an invalid lobby id, an ended contest, a win and status errors that are
// not network errors. Without the recovery collaborator it does nothing and the view stays.
void GameLobbyView::ResetAndReboot() {
    if (c.recoverLobbyOrGameState) c.recoverLobbyOrGameState->ResetAndReboot();
}

}  // namespace Korvane::Delivery::Game
