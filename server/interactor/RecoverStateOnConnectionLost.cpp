/*
 * Turns hub connection signals into a status query, and the answer into a dialog, a signal or
 * nothing. CheckStatus asks about the game held by the active-game gateway; success goes to
 * SetUpUi and failure to HandleFailure. Both use ShowAndReset when the player has to leave the
 * contest. Setup must run before Initialize, which uses the gateways at once to subscribe.
 */
#include "server/interactor/RecoverStateOnConnectionLost.h"

#include "engine/core/TaggedLog.h"
#include "frame/delivery/FormatNetworkErrorMessage.h"
#include "frame/interactor/IShowDialog.h"
#include "server/entity/StatusNames.h"
#include "server/gateway/ApiCaller.h"
#include "server/gateway/GameHubGateway.h"
#include "server/gateway/IActiveGameInfoGateway.h"
#include "server/gateway/IMatchServiceGateway.h"
#include "server/interactor/IGetGameStatus.h"
#include "server/interactor/IRecoverLobbyOrGameState.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Interactor {
namespace {

constexpr Engine::TaggedLog ClassLog{"RecoverStateOnConnectionLost"};

using Gateway::Communication::MicroServices::GameStatus;
using Gateway::Communication::MicroServices::GameStatusInfo;
using Gateway::Communication::MicroServices::PlayerStatus;
using Gateway::Communication::MicroServices::StatusNames;
using Entity::Telemetry::TelemetryEventType;

}  // namespace

void RecoverStateOnConnectionLost::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Gateway::Communication::MicroServices::GameHubGateway>(),
          resolve.Get<Communication::MicroServices::IMatchServiceGateway>(), resolve.Get<Communication::IGetGameStatus>(),
          resolve.Get<IActiveGameInfoGateway>(), resolve.Get<IShowDialog>(), resolve.Get<IRecoverLobbyOrGameState>(),
          resolve.Get<Tracking::IReportEvent>());
}

void RecoverStateOnConnectionLost::Setup(Gateway::Communication::MicroServices::GameHubGateway& gameHub,
                                         Communication::MicroServices::IMatchServiceGateway& match,
                                         Communication::IGetGameStatus& status, IActiveGameInfoGateway& active,
                                         IShowDialog& dialog, IRecoverLobbyOrGameState& recover,
                                         Tracking::IReportEvent& events) {
    // Plain pointers are kept and nothing is owned, so the passed objects must outlive this one.
    gameHubGateway = &gameHub;
    matchServiceGateway = &match;
    getGameStatus = &status;
    activeGameInfoGateway = &active;
    showDialog = &dialog;
    recoverLobbyOrGameState = &recover;
    reportEvent = &events;
}

void RecoverStateOnConnectionLost::Initialize() {
    disposables.Add(gameHubGateway->OnReconnected().Subscribe([this] { CheckStatus(); }));
    disposables.Add(gameHubGateway->OnConnected().Subscribe([this] { CheckStatus(); }));
    // Battles flow again: the connection dialog (shown with a spinner) is no longer needed.
    disposables.Add(matchServiceGateway->OnMatchFound().Subscribe([this] { showDialog->HideShownWithSpinner(); }));
    // Listening to state changes as well closes the dialog in a match that was found before the
    // connection dropped, where OnMatchFound may not come again.
    disposables.Add(
        matchServiceGateway->OnMatchStateChanged().Subscribe([this] { showDialog->HideShownWithSpinner(); }));
}

void RecoverStateOnConnectionLost::Dispose() {
    // Two kinds of callback are ended here: the hub and match subscriptions held in disposables,
    // and the status answers and dialog button tied to life, which may still be pending.
    disposables.Dispose();
    life.End();
}

void RecoverStateOnConnectionLost::CheckStatus() {
    // The answer can come after Dispose, and both callbacks use this, so they go through
    // life.Guard rather than being passed bare.
    getGameStatus->Get(activeGameInfoGateway->Game(), life.Guard([this](const GameStatusInfo& info) { SetUpUi(info); }),
                       life.Guard([this](const std::optional<std::string>& error) { HandleFailure(error); }));
}

void RecoverStateOnConnectionLost::SetUpUi(const GameStatusInfo& info) {
    ClassLog.Info("Will set up ui for: gameStatus:" + std::string(StatusNames::Of(info.GameStatus)) +
                  " playerStatus:" + std::string(StatusNames::Of(info.PlayerStatus)));
    const bool inLobby = info.GameStatus == GameStatus::LobbyOpened || info.GameStatus == GameStatus::Starting;
    // This test comes before the player status on purpose of order: with LobbyOpened and a
    // joinable contest, even a player status of GameOver or Winner opens no dialog, and no rejoin
    // signal is sent.
    if (info.IsContestJoinable && inLobby) {
        ClassLog.Info("Setting remaining countdown");
        return;
    }
    switch (info.PlayerStatus) {
        case PlayerStatus::GameOver:
            ShowAndReset("You lost all your lives", "Good luck for the next game!");
            return;
        case PlayerStatus::Winner:
            ShowAndReset("You Won!", "Press Claim on the dashboard to claim your prize.");
            return;
        default: break;
    }
    // Reached for player statuses other than GameOver and Winner. A contest that is still joinable
    // here is past the lobby, since LobbyOpened and Starting returned above. The recovery question
    // is asked even if the contest is not joinable, but the signal needs both.
    const bool cameFromRecovery = recoverLobbyOrGameState->CameFromRecovery();
    if (info.IsContestJoinable && cameFromRecovery) onRejoiningFromRecovery.OnNext();
}

void RecoverStateOnConnectionLost::HandleFailure(const std::optional<std::string>& error) {
    const bool networkError = Gateway::ApiCaller::IsNetworkError(error);
    ClassLog.Error("Error getting game status for reconnect: " + error.value_or("") +
                   " - IsNetWorkError: " + (networkError ? "True" : "False"));
    // Nothing is shown for a network error; the next OnConnected or OnReconnected runs CheckStatus
    // again.
    if (networkError) return;
    if (error->find("Player status returned empty") != std::string::npos) {
        // This case is known only by a piece of the error text. If that wording changed, the
        // failure would fall through to the general dialog below, with neither the signal nor the
        // report.
        onDisconnectBeforeLobbyEnd.OnNext();
        reportEvent->Report("Disconnected before lobby countdown finished.", TelemetryEventType::Ui);
        ShowAndReset("You were disconnected from the lobby",
                     "Don\u2019t worry! Make sure you have a stable internet connection when you join the next game.");
        return;
    }
    ShowAndReset("Connection error", "There was an error getting game state. Code: 27");
}

void RecoverStateOnConnectionLost::ShowAndReset(const std::string& title, const std::string& message) {
    // The reset and reboot wait for the dialog's callback, so the contest state is left alone
    // while the dialog is open.
    showDialog->Show(title, message, Delivery::FormatNetworkErrorMessage::Ok,
                     life.Guard([this] { recoverLobbyOrGameState->ResetAndReboot(); }), true);
}

}  // namespace Korvane::Interactor
