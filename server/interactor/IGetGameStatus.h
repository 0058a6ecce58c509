#pragma once
#include <functional>
#include <optional>
#include <string>

#include "server/entity/GameInfoEntity.h"
#include "server/gateway/IGameStatusServiceGateway.h"

namespace Korvane::Interactor::Communication {

// Where a contest and the player stand, as the recovery after a reconnection asks for it; the contest
// module's GetGameStatus implements it and the composition root binds it.
class IGetGameStatus {
public:
    using GameStatusInfo = Gateway::Communication::MicroServices::GameStatusInfo;
    using OnSuccess = std::function<void(const GameStatusInfo&)>;
    using OnFailure = std::function<void(const std::optional<std::string>&)>;

    virtual ~IGetGameStatus() = default;
    virtual void Get(const std::optional<Entity::GameInfoEntity>& game, OnSuccess onSuccess, OnFailure onFailure) = 0;
};

}  // namespace Korvane::Interactor::Communication
