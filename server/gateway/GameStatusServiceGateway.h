#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/core/Resolver.h"
#include "engine/net/HttpResponse.h"
#include "server/gateway/IGameStatusServiceGateway.h"
#include "server/gateway/RestRequest.h"

namespace Korvane::Gateway {
class ApiCaller;
}

namespace Korvane::Gateway::Communication::MicroServices {

// The contest-status gateway: REST queries of the game service.
class GameStatusServiceGateway final : public IGameStatusServiceGateway {
public:
    using GameStatusInfo = MicroServices::GameStatusInfo;

    GameStatusServiceGateway();
    void Inject(Engine::Resolver& resolve);
    void Setup(Gateway::ApiCaller& apiCaller) { this->apiCaller = &apiCaller; }

    void GetGameStatusInMatch(const std::optional<Entity::GameInfoEntity>& gameInfo, OnSuccess onSuccess,
                              OnError onError) override;
    void GetGameStatusInLobby(const std::optional<Entity::GameInfoEntity>& gameInfo, OnSuccess onSuccess,
                              OnError onError) override;

    bool CheckIfGameIsJoinable(GameStatus gameStatus) const;
    bool CheckIfPlayerStatusCanJoin(PlayerStatus playerStatus) const;

    // Exact, case-sensitive word tables; any other text and none give GameOver and Na.
    static PlayerStatus GetPlayerStatusFromRaw(const std::optional<std::string>& raw);
    static GameStatus GetGameStatusFromRaw(const std::optional<std::string>& raw);

    // The status members of the two replies (none when missing).
    static std::optional<std::string> ReadPlayerStatus(std::string_view body);
    static std::optional<std::string> ReadLobbyStatus(std::string_view body);

private:
    // Refuses a contest without a valid id with `invalidGame` before anything is sent.
    void Query(const std::optional<Entity::GameInfoEntity>& game, const char* invalidGame, const char* suffix,
               Gateway::RestRequest::Reader<GameStatusInfo> read, const char* unreadable, OnSuccess onSuccess,
               OnError onError);

    Gateway::ApiCaller* apiCaller = nullptr;
    std::vector<GameStatus> joinableGameStatuses;
    std::vector<PlayerStatus> joinablePlayerStatuses;
    Engine::Lifetime life;
};

}  // namespace Korvane::Gateway::Communication::MicroServices
