#include "server/gateway/GameStatusServiceGateway.h"

#include <algorithm>

#include "engine/net/IHttpClient.h"
#include "server/entity/GameStatusText.h"
#include "server/gateway/ApiCaller.h"
#include "server/gateway/GameEntityOperations.h"
#include "server/gateway/UrlText.h"

namespace Korvane::Gateway::Communication::MicroServices {

GameStatusServiceGateway::GameStatusServiceGateway()
    : joinableGameStatuses{GameStatus::LobbyOpened, GameStatus::Starting, GameStatus::Started},
      joinablePlayerStatuses{PlayerStatus::InMatch, PlayerStatus::WaitingOpponent,
                             PlayerStatus::WaitingForRedeemingGoldenLife, PlayerStatus::ReconnectedWhileInMatch} {}

void GameStatusServiceGateway::Inject(Engine::Resolver& resolve) { Setup(resolve.Get<Gateway::ApiCaller>()); }

bool GameStatusServiceGateway::CheckIfGameIsJoinable(GameStatus gameStatus) const {
    return std::find(joinableGameStatuses.begin(), joinableGameStatuses.end(), gameStatus) != joinableGameStatuses.end();
}

bool GameStatusServiceGateway::CheckIfPlayerStatusCanJoin(PlayerStatus playerStatus) const {
    return std::find(joinablePlayerStatuses.begin(), joinablePlayerStatuses.end(), playerStatus) !=
           joinablePlayerStatuses.end();
}

PlayerStatus GameStatusServiceGateway::GetPlayerStatusFromRaw(const std::optional<std::string>& raw) {
    if (!raw) return PlayerStatus::GameOver;
    if (*raw == "In match") return PlayerStatus::InMatch;
    if (*raw == "Waiting opponent") return PlayerStatus::WaitingOpponent;
    if (*raw == "Waiting for redeeming golden life") return PlayerStatus::WaitingForRedeemingGoldenLife;
    if (*raw == "Game Over") return PlayerStatus::GameOver;
    if (*raw == "Winner") return PlayerStatus::Winner;
    if (*raw == "ReConnectedWhileInMatch") return PlayerStatus::ReconnectedWhileInMatch;
    return PlayerStatus::GameOver;
}

GameStatus GameStatusServiceGateway::GetGameStatusFromRaw(const std::optional<std::string>& raw) {
    return raw ? GameStatusText::FromRaw(*raw) : GameStatus::Na;
}

void GameStatusServiceGateway::Query(const Entity::GameInfoEntity& game, const char* suffix,
                                     std::function<void(const Engine::HttpResponse&)> onResult, OnError onError) {
    Engine::HttpRequest request;
    request.method = Engine::HttpMethod::Get;
    request.url = apiCaller->GetUriByMicroServiceAndPath(
        "game-service", "game/" + Gateway::UrlText::PathSegment(game.Id().ToString()) + suffix);
    apiCaller->AddDefaultHeadersToRequest(request, false);
    apiCaller->Http().Send(std::move(request),
                           life.Guard([this, onResult = std::move(onResult), onError = std::move(onError)](
                                          const Engine::HttpRequest& sent, const Engine::HttpResponse* response) {
                               apiCaller->CheckToken(sent, response, onResult, onError);
                           }));
}

void GameStatusServiceGateway::GetGameStatusInMatch(const std::optional<Entity::GameInfoEntity>& gameInfo,
                                                    OnSuccess onSuccess, OnError onError) {
    if (!Gateway::GameEntityOperations::IsValid(gameInfo)) {
        if (onError) onError(std::string("Invalid game info when getting game status in match"));
        return;
    }
    Query(
        *gameInfo, "/statusforplayer",
        [onSuccess, onError](const Engine::HttpResponse& response) {
            if (response.body == "{}") {
                if (onError) onError(std::string("Player status returned empty"));
                return;
            }
            GameStatusInfo info;
            info.PlayerStatus = GetPlayerStatusFromRaw(ReadPlayerStatus(response.body));
            if (onSuccess) onSuccess(info);
        },
        onError);
}

void GameStatusServiceGateway::GetGameStatusInLobby(const std::optional<Entity::GameInfoEntity>& gameInfo,
                                                    OnSuccess onSuccess, OnError onError) {
    if (!Gateway::GameEntityOperations::IsValid(gameInfo)) {
        if (onError) onError(std::string("Invalid game info when getting game status in lobby"));
        return;
    }
    Query(
        *gameInfo, "/status",
        [this, onSuccess](const Engine::HttpResponse& response) {
            GameStatusInfo info;
            info.GameStatus = GetGameStatusFromRaw(ReadLobbyStatus(response.body));
            info.IsContestJoinable = CheckIfGameIsJoinable(info.GameStatus);
            if (onSuccess) onSuccess(info);
        },
        onError);
}

}  // namespace Korvane::Gateway::Communication::MicroServices
