/*
 * Asks the server for the battle in progress after the game hub connects, and keeps asking while
 * the battle lasts. Control runs from CheckStatus through RequestMatch to HandleReply or
 * HandleError; a usable reply is published and starts the repeating timer, which calls
 * RequestMatch again. Battle and contest signals from the match gateway stop that timer, as does
 * the server's answer that the battle is already resolved. The timer subscription is the one piece
 * of state these steps share.
 */
#include "server/interactor/GetCurrentMatchInfoWhenReconnectedToGameHubWhileInAMatch.h"

#include "engine/core/TaggedLog.h"
#include "engine/core/MainLoop.h"
#include "engine/core/TaggedLog.h"
#include "server/entity/HubRecordsCodec.h"
#include "server/entity/MatchReconnectedSignal.h"
#include "server/gateway/GameHubGateway.h"
#include "server/gateway/IActiveGameInfoGateway.h"
#include "server/gateway/IMatchServiceGateway.h"
#include "server/gateway/IUserGateway.h"
#include "server/gateway/MatchServiceGateway.h"
#include "server/interactor/IGetGameStatus.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Interactor::Communication {
namespace {

constexpr Engine::TaggedLog ClassLog{"GetCurrentMatchInfoWhenReconnectedToGameHubWhileInAMatch"};

using Gateway::Communication::MicroServices::GameStatus;
using Gateway::Communication::MicroServices::HubRecordsCodec;
using Gateway::Communication::MicroServices::PlayerStatus;
using Entity::Telemetry::TelemetryEventType;

// Searched for as a part of the error text, so the name may stand anywhere in a longer message.
constexpr const char* AlreadyResolvedText = "MatchAlreadyResolveForPlayerException";

}  // namespace

// The scheduler comes from the current main loop instead of the container, so a main loop has to
// exist when this runs.
void GetCurrentMatchInfoWhenReconnectedToGameHubWhileInAMatch::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Gateway::Communication::MicroServices::GameHubGateway>(), resolve.Get<IGetGameStatus>(),
          resolve.Get<IActiveGameInfoGateway>(), resolve.Get<Gateway::IUserGateway>(),
          resolve.Get<MicroServices::IMatchServiceGateway>(), resolve.Get<Tracking::IReportEvent>(),
          Engine::MainLoop::Current().GetScheduler());
}

void GetCurrentMatchInfoWhenReconnectedToGameHubWhileInAMatch::Setup(
    Gateway::Communication::MicroServices::GameHubGateway& gameHub, IGetGameStatus& status,
    IActiveGameInfoGateway& active, Gateway::IUserGateway& user, MicroServices::IMatchServiceGateway& match,
    Tracking::IReportEvent& events, Engine::Scheduler& timers) {
    gameHubGateway = &gameHub;
    getGameStatus = &status;
    activeGameInfoGateway = &active;
    userGateway = &user;
    matchServiceGateway = &match;
    reportEvent = &events;
    scheduler = &timers;
}

void GetCurrentMatchInfoWhenReconnectedToGameHubWhileInAMatch::Initialize() {
    // First connections and reconnections are separate signals, and both lead to the same check,
    // since the server's player status decides whether there is a battle to recover.
    disposables.Add(gameHubGateway->OnReconnected().Subscribe([this] { CheckStatus(); }));
    disposables.Add(gameHubGateway->OnConnected().Subscribe([this] { CheckStatus(); }));
    // Battles flow again, or the contest is over for the player: no more asking.
    disposables.Add(matchServiceGateway->OnMatchStateChanged().Subscribe([this] { StopRepetition(); }));
    disposables.Add(matchServiceGateway->OnMatchFound().Subscribe([this] { StopRepetition(); }));
    disposables.Add(matchServiceGateway->OnGameEliminated().Subscribe([this] { StopRepetition(); }));
    disposables.Add(matchServiceGateway->OnFullPoolGameWon().Subscribe([this] { StopRepetition(); }));
}

// The timer and the subscriptions go first, then life ends, to which the status, hub and timer
// callbacks are tied.
void GetCurrentMatchInfoWhenReconnectedToGameHubWhileInAMatch::Dispose() {
    StopRepetition();
    disposables.Dispose();
    life.End();
}

void GetCurrentMatchInfoWhenReconnectedToGameHubWhileInAMatch::CheckStatus() {
    getGameStatus->Get(
        activeGameInfoGateway->Game(),
        life.Guard([this](const IGetGameStatus::GameStatusInfo& info) {
            // Both conditions must hold to go on: a finished contest ends here even when the
            // player status is ReconnectedWhileInMatch, and a running contest ends here with any
            // other player status.
            if (info.GameStatus == GameStatus::Finished || info.PlayerStatus != PlayerStatus::ReconnectedWhileInMatch) {
                return;
            }
            ClassLog.Info("Detected reconnected while in match, is going to request match info");
            RequestMatch();
        }),
        life.Guard([](const std::optional<std::string>& error) {
            ClassLog.Error("Error getting game status for the battle after reconnecting: " + error.value_or(""));
        }));
}

// Called by CheckStatus for the first request and by the timer for the later ones, so user,
// contest and hub are read afresh each time. An id that is missing, or a player id that does not
// parse as a Guid, leaves its field in the signal at the default value.
void GetCurrentMatchInfoWhenReconnectedToGameHubWhileInAMatch::RequestMatch() {
    MatchReconnectedSignal signal;
    const auto& user = userGateway->User();
    if (user) {
        if (auto id = Engine::Guid::Parse(user->PlayerId)) signal.playerId = *id;
    }
    const auto& game = activeGameInfoGateway->Game();
    if (game) signal.gameId = game->Id();
    reportEvent->Report("Send ReconnectToMatch signal", TelemetryEventType::Ui);
    Engine::IHubConnection* hub = gameHubGateway->Hub();
    // This text does not contain AlreadyResolvedText, so HandleError only logs it; a timer that is
    // already running goes on and tries again at its next turn.
    if (!hub) {
        HandleError("The game hub has no connection to invoke on.");
        return;
    }
    hub->Invoke(Method, HubRecordsCodec::Write(signal),
                life.Guard([this](const std::string& reply) { HandleReply(reply); }),
                life.Guard([this](const std::string& error) { HandleError(error); }));
}

// A reply that cannot be used is logged and dropped without touching the timer. If the timer
// already runs, the next turn asks again; if this was the first reply, nothing asks again until
// the game hub connects once more.
void GetCurrentMatchInfoWhenReconnectedToGameHubWhileInAMatch::HandleReply(const std::string& replyText) {
    std::string why;
    auto reply = HubRecordsCodec::ReadMatchReconnectedSignalRawResponse(replyText, &why);
    if (!reply) {
        ClassLog.Warning("Dropped a ReconnectToMatch reply that could not be read: " + why);
        return;
    }
    // Status 1 is the one value whose payload is read; with another status the reply is only
    // logged below.
    if (reply->status == 1) {
        ClassLog.Info("Process response and set current match and op info: " + replyText);
        std::optional<MatchContextData> context;
        // From leaves its reason in why when it gives no context; a missing payload sets its own
        // reason, so the warning below has a text for both cases.
        if (reply->payload) {
            context = MatchContextData::From(*reply->payload, &why);
        } else {
            why = "payload is missing";
        }
        if (!context) {
            ClassLog.Warning("Dropped a ReconnectToMatch reply: " + why);
        } else {
            const auto& user = userGateway->User();
            // Has to come before onGet, because listeners expect the battle as seen from the local
            // player. Without a user the id passed is an empty string.
            Gateway::Communication::MicroServices::MatchServiceGateway::SetRelativeData(
                *context, user ? user->PlayerId : std::string());
            onGet.OnNext(*context);
            // Each usable reply restarts the timer, so the wait before the next request is counted
            // from the latest reply.
            StartRepetition();
        }
    }
    ClassLog.Info("Response from signal: " + std::to_string(reply->status) + " " + reply->message.value_or(""));
}

// Handles hub errors as well as a missing connection. Only the already-resolved error stops the
// timer; after other errors it keeps running if it was started.
void GetCurrentMatchInfoWhenReconnectedToGameHubWhileInAMatch::HandleError(const std::string& error) {
    if (error.find(AlreadyResolvedText) != std::string::npos) {
        ClassLog.Info("Match already finished when getting match state from reconnectedWhileInMatch");
        onGetMatchAlreadyFinished.OnNext();
        StopRepetition();
        reportEvent->Report("MatchAlreadyResolveForPlayer", TelemetryEventType::Ui);
        return;
    }
    ClassLog.Error("ReconnectToMatch failed: " + error);
}

// Stopping the old timer first keeps at most one running, even though this is called for every
// usable reply.
void GetCurrentMatchInfoWhenReconnectedToGameHubWhileInAMatch::StartRepetition() {
    StopRepetition();
    streamGetStatePeriodically = scheduler->Every(RepeatSeconds, life.Guard([this] {
        ClassLog.Info("Will start Request state from periodical stream");
        RequestMatch();
    }));
}

// Also called when nothing repeats, for example by the first StartRepetition or by a battle signal
// in normal play.
void GetCurrentMatchInfoWhenReconnectedToGameHubWhileInAMatch::StopRepetition() { streamGetStatePeriodically.Dispose(); }

}  // namespace Korvane::Interactor::Communication
