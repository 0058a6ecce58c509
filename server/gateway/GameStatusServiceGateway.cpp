/*
 * Asks the game service for the status of one contest and turns the reply into a GameStatusInfo.
 * Both public queries go through Query, which checks the contest, builds the address and hands the
 * request a reader for the reply body. The readers chain two static steps: a JSON member is read
 * as optional text, then that text is mapped to an enum value. Inject or Setup must run before the
 * first query, since Query dereferences the stored ApiCaller.
 */
#include "server/gateway/GameStatusServiceGateway.h"

#include <algorithm>

#include "engine/net/IHttpClient.h"
#include "server/entity/GameStatusText.h"
#include "server/gateway/ApiCaller.h"
#include "server/gateway/GameEntityOperations.h"
#include "server/gateway/MicroService.h"
#include "server/gateway/UrlText.h"

namespace Korvane::Gateway::Communication::MicroServices {

// The two lists are filled here and only searched afterwards, so a status missing from them is not
// joinable. GameOver and Na, the results for unknown text, are both left out.
GameStatusServiceGateway::GameStatusServiceGateway()
    : joinableGameStatuses{GameStatus::LobbyOpened, GameStatus::Starting, GameStatus::Started},
      joinablePlayerStatuses{PlayerStatus::InMatch, PlayerStatus::WaitingOpponent,
                             PlayerStatus::WaitingForRedeemingGoldenLife, PlayerStatus::ReconnectedWhileInMatch} {}

void GameStatusServiceGateway::Inject(Engine::Resolver& resolve) { Setup(resolve.Get<Gateway::ApiCaller>()); }

bool GameStatusServiceGateway::CheckIfGameIsJoinable(GameStatus gameStatus) const {
    return std::find(joinableGameStatuses.begin(), joinableGameStatuses.end(), gameStatus) != joinableGameStatuses.end();
}

// Neither query calls this; IsContestJoinable depends on the contest's status alone.
bool GameStatusServiceGateway::CheckIfPlayerStatusCanJoin(PlayerStatus playerStatus) const {
    return std::find(joinablePlayerStatuses.begin(), joinablePlayerStatuses.end(), playerStatus) !=
           joinablePlayerStatuses.end();
}

PlayerStatus GameStatusServiceGateway::GetPlayerStatusFromRaw(const std::optional<std::string>& raw) {
    // With no text the player counts as out of the contest, the same result as for an unknown
    // word, so callers cannot tell the two apart.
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

void GameStatusServiceGateway::Query(const std::optional<Entity::GameInfoEntity>& game, const char* invalidGame,
                                     const char* suffix, Gateway::RestRequest::Reader<GameStatusInfo> read,
                                     const char* unreadable, OnSuccess onSuccess, OnError onError) {
    // This must come before game->Id(), because reading an empty optional is undefined. The
    // refusal calls onError synchronously, before the query method returns.
    if (!Gateway::GameEntityOperations::IsValid(game)) {
        if (onError) onError(std::string(invalidGame));
        return;
    }
    Gateway::RestRequest(*apiCaller, Engine::HttpMethod::Get, Gateway::MicroService::Game,
                         "game/" + Gateway::UrlText::PathSegment(game->Id().ToString()) + suffix,
                         Gateway::RestRequest::Headers::Player)
        .Read<GameStatusInfo>(life, std::move(read), unreadable, std::move(onSuccess), std::move(onError));
}

void GameStatusServiceGateway::GetGameStatusInMatch(const std::optional<Entity::GameInfoEntity>& gameInfo,
                                                    OnSuccess onSuccess, OnError onError) {
    Query(
        gameInfo, "Invalid game info when getting game status in match", "/statusforplayer",
        [](const Engine::HttpResponse& response) -> std::optional<GameStatusInfo> {
            // The comparison covers exactly these two characters. A body such as {"Records":{}}
            // passes it, yields no player status and is therefore read as GameOver instead of as
            // unreadable.
            if (response.body == "{}") return std::nullopt;
            GameStatusInfo info;
            info.PlayerStatus = GetPlayerStatusFromRaw(ReadPlayerStatus(response.body));
            return info;
        },
        "Player status returned empty", std::move(onSuccess), std::move(onError));
}

void GameStatusServiceGateway::GetGameStatusInLobby(const std::optional<Entity::GameInfoEntity>& gameInfo,
                                                    OnSuccess onSuccess, OnError onError) {
    // Every accepted answer is a status: an unknown or missing one reads as no status.
    Query(
        gameInfo, "Invalid game info when getting game status in lobby", "/status",
        [this](const Engine::HttpResponse& response) -> std::optional<GameStatusInfo> {
            // PlayerStatus keeps its default InMatch here and says nothing about the player. A
            // body without a status gives Na, which is not in the joinable list, so
            // IsContestJoinable becomes false.
            GameStatusInfo info;
            info.GameStatus = GetGameStatusFromRaw(ReadLobbyStatus(response.body));
            info.IsContestJoinable = CheckIfGameIsJoinable(info.GameStatus);
            return info;
        },
        "", std::move(onSuccess), std::move(onError));
}

}  // namespace Korvane::Gateway::Communication::MicroServices
