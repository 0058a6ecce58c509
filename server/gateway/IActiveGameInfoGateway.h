#pragma once
#include <optional>

#include "engine/core/Observable.h"
#include "engine/core/Unit.h"
#include "server/entity/GameInfoEntity.h"

namespace Korvane::Interactor {

// The holder of the contest the player takes part in.
class IActiveGameInfoGateway {
public:
    virtual ~IActiveGameInfoGateway() = default;
    // None when the player is in no contest.
    virtual const std::optional<Entity::GameInfoEntity>& Game() const = 0;
    // Emitted after every SetActiveGame, also with the record already held or with none.
    virtual const Engine::Observable<Engine::Unit>& OnSetActiveGame() const = 0;
    virtual void SetActiveGame(std::optional<Entity::GameInfoEntity> gameInfo) = 0;
    // Clears the held record without a signal.
    virtual void Reset() = 0;
};

}  // namespace Korvane::Interactor
