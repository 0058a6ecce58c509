/*
 * Watches how long the status bar stays up while an opponent is sought. Showing the bar starts a
 * timer and hiding it cancels the timer; when it fires, Check asks the server about the active
 * contest and may lead to OfferReboot. Setup or Inject must run before Initialize, which uses the
 * bar at once. Check does not start the timer again, so another check needs another OnShown.
 */
#include "contest/interactor/CheckIfGameIsValidWhileWaitingForOpponent.h"

#include "server/gateway/GameEntityOperations.h"
#include "server/gateway/IActiveGameInfoGateway.h"
#include "contest/interactor/GetGameStatus.h"
#include "contest/interactor/IShowStatus.h"
#include "contest/interactor/RecoverLobbyOrGameState.h"
#include "engine/core/TaggedLog.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Scheduler.h"
#include "frame/interactor/IShowDialog.h"
#include "server/entity/StatusNames.h"
#include "server/gateway/ApiCaller.h"

namespace Korvane::Interactor::Game {

namespace {
constexpr Engine::TaggedLog ClassLog{"WaitingForOpponent"};
}  // namespace

void CheckIfGameIsValidWhileWaitingForOpponent::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Communication::GetGameStatus>(), resolve.Get<IShowStatus>(),
          resolve.Get<RecoverLobbyOrGameState>(), resolve.Get<IActiveGameInfoGateway>(), resolve.Get<IShowDialog>(),
          Engine::MainLoop::Current().GetScheduler());
}

void CheckIfGameIsValidWhileWaitingForOpponent::Setup(Communication::GetGameStatus& status, IShowStatus& bar,
                                                      RecoverLobbyOrGameState& recover, IActiveGameInfoGateway& active,
                                                      IShowDialog& showDialog, Engine::Scheduler& timers) {
    getGameStatus = &status;
    showStatus = &bar;
    recovery = &recover;
    activeGame = &active;
    dialog = &showDialog;
    scheduler = &timers;
}

void CheckIfGameIsValidWhileWaitingForOpponent::Initialize() {
    disposables.Add(showStatus->OnShown().Subscribe([this](Engine::Unit) {
        // Each showing restarts the full wait: shown at 0 s and again at 5 s, the bar is checked
        // once, at 12 s.
        timeShowingFindingOpponentStream.Dispose();
        timeShowingFindingOpponentStream = scheduler->After(WaitSeconds, life.Guard([this] { Check(); }));
    }));
    disposables.Add(showStatus->OnHidden().Subscribe([this](Engine::Unit) { timeShowingFindingOpponentStream.Dispose(); }));
}

// The timer goes first, then the bar subscriptions that could start a new one, and last the life
// that guards the callbacks.
void CheckIfGameIsValidWhileWaitingForOpponent::Dispose() {
    timeShowingFindingOpponentStream.Dispose();
    disposables.Dispose();
    life.End();
}

void CheckIfGameIsValidWhileWaitingForOpponent::Check() {
    // A copy of the held contest, so the one validated here is the one sent, whatever the gateway
    // holds later.
    const auto game = activeGame->Game();
    // Without a valid contest there is nothing to ask about, so the wait ends with no request and
    // no dialog.
    if (!Gateway::GameEntityOperations::IsValid(game)) return;
    ClassLog.Warning("In Finding opponent more than 7 seconds");
    getGameStatus->Get(
        game,
        life.Guard([this](const Communication::GetGameStatus::GameStatusInfo& info) {
            // A contest that is still joinable is a normal long wait: the player sees nothing.
            if (info.IsContestJoinable) return;
            ClassLog.Info("Was looking for opponent but game is not longer valid. It will reboot");
            OfferReboot("Error 57", "Error verifying player status: " +
                                        std::string(Gateway::Communication::MicroServices::StatusNames::Of(info.GameStatus)));
        }),
        life.Guard([this](const std::optional<std::string>& error) {
            const bool network = Gateway::ApiCaller::IsNetworkError(error);
            ClassLog.Error("Error getting game status for validate game while looking for opponent: " +
                               error.value_or("") + " isNetworkError:" + (network ? "True" : "False"));
            // The error is logged either way, but only one that is not a network error goes on to
            // the dialog.
            if (network) return;
            OfferReboot("Error 239", "Error verifying player error: " + error.value_or(""));
        }));
}

// Nothing is reset until the player presses the button; the guard ties that late press to this
// object's life.
void CheckIfGameIsValidWhileWaitingForOpponent::OfferReboot(const std::string& title, const std::string& message) {
    dialog->Show(title, message, "Reboot", life.Guard([this] { recovery->ResetAndReboot(); }), true);
}

}  // namespace Korvane::Interactor::Game
