/*
 * Asks the gateway for the contest's status, then if needed for the player's, and hands the caller
 * one merged result. Get starts Query with its own failure handler, which may schedule a second
 * Query; that one carries the caller's handler directly, so a retry cannot lead to another. Setup
 * has to run before Get, as both steps use the stored gateway.
 */
#include "contest/interactor/GetGameStatus.h"

#include "engine/core/MainLoop.h"
#include "engine/core/TaggedLog.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Interactor::Communication {

namespace {
constexpr Engine::TaggedLog ClassLog{"GetGameStatus"};
}  // namespace

using Gateway::Communication::MicroServices::GameStatus;
using Entity::Telemetry::TelemetryEventType;

void GetGameStatus::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Gateway::Communication::MicroServices::IGameStatusServiceGateway>(),
          resolve.Get<Tracking::IReportEvent>(), Engine::MainLoop::Current().GetScheduler());
}

void GetGameStatus::Setup(Gateway::Communication::MicroServices::IGameStatusServiceGateway& gateway,
                          Tracking::IReportEvent& events, Engine::Scheduler& timers) {
    gameStatusGateway = &gateway;
    reportEvent = &events;
    scheduler = &timers;
}

void GetGameStatus::Dispose() {
    retry.Dispose();
    disposables.Dispose();
    life.End();
}

void GetGameStatus::Get(const std::optional<Entity::GameInfoEntity>& game, OnSuccess onSuccess, OnFailure onFailure) {
    auto firstFailure = [this, game, onSuccess, onFailure](const std::optional<std::string>& error) {
        const std::string text = "Error getting game status: " + error.value_or("");
        ClassLog.Warning(text);
        reportEvent->Report(text, TelemetryEventType::Ui);
        // A missing error and an empty one both count as having no text and go on to the retry;
        // any other text goes to the caller at once.
        if (error && !error->empty()) {
            if (onFailure) onFailure(error);
            return;
        }
        // There is a single retry slot, so a newer request that fails the same way replaces a
        // retry still pending.
        retry.Dispose();
        retry = scheduler->After(RetrySeconds, life.Guard([this, game, onSuccess, onFailure] {
            Query(game, onSuccess, onFailure);
        }));
    };
    Query(game, std::move(onSuccess), life.Guard(std::move(firstFailure)));
}

void GetGameStatus::Query(const std::optional<Entity::GameInfoEntity>& game, OnSuccess onSuccess, OnFailure onFailure) {
    gameStatusGateway->GetGameStatusInLobby(
        game,
        life.Guard([this, game, onSuccess, onFailure](const GameStatusInfo& lobby) {
            // Only two fields are taken from the lobby answer; PlayerStatus keeps its default
            // until the second query fills it, and so it still has that default when the lobby
            // branch returns early.
            GameStatusInfo info;
            info.GameStatus = lobby.GameStatus;
            info.IsContestJoinable = lobby.IsContestJoinable;
            if (info.GameStatus == GameStatus::LobbyOpened || info.GameStatus == GameStatus::Starting) {
                ClassLog.Warning("Skipping GetGameStatusInMatch as is in lobby");
                if (onSuccess) onSuccess(info);
                return;
            }
            // A failure here uses the same handler as the first step, so a retry starts again from
            // the lobby query.
            gameStatusGateway->GetGameStatusInMatch(
                game,
                life.Guard([this, info, onSuccess](const GameStatusInfo& player) mutable {
                    info.PlayerStatus = player.PlayerStatus;
                    // Subscribers are told before the caller's own callback runs.
                    onGotPlayerStatus.OnNext(info.PlayerStatus);
                    if (onSuccess) onSuccess(info);
                }),
                onFailure);
        }),
        onFailure);
}

}  // namespace Korvane::Interactor::Communication
