#pragma once
#include <functional>
#include <optional>
#include <string>

#include "server/entity/GameInfoEntity.h"
#include "server/entity/GameStatus.h"
#include "server/entity/PlayerStatus.h"

namespace Korvane::Gateway::Communication::MicroServices {

// The result of both status queries: each fills only its own members.
struct GameStatusInfo {
    bool IsContestJoinable = false;
    MicroServices::PlayerStatus PlayerStatus = MicroServices::PlayerStatus::InMatch;
    MicroServices::GameStatus GameStatus = MicroServices::GameStatus::Na;
};

// The game service's status of one contest and of the signed-in player in it.
class IGameStatusServiceGateway {
public:
    using OnSuccess = std::function<void(const GameStatusInfo&)>;
    using OnError = std::function<void(const std::optional<std::string>&)>;
    virtual ~IGameStatusServiceGateway() = default;

    virtual void GetGameStatusInMatch(const std::optional<Entity::GameInfoEntity>& gameInfo, OnSuccess onSuccess,
                                      OnError onError) = 0;
    virtual void GetGameStatusInLobby(const std::optional<Entity::GameInfoEntity>& gameInfo, OnSuccess onSuccess,
                                      OnError onError) = 0;
};

}  // namespace Korvane::Gateway::Communication::MicroServices
