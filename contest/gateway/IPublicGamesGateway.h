#pragma once
#include <functional>
#include <optional>

#include "server/entity/GameInfoEntity.h"

namespace Korvane::Gateway {

// The next public contest from the game service.
class IPublicGamesGateway {
public:
    using OnRetrieved = std::function<void(const std::optional<Entity::GameInfoEntity>&)>;
    virtual ~IPublicGamesGateway() = default;
    // One call of the callback with the contest or none, unless a later fetch's retry replaces this one's.
    virtual void RetrieveComingUp(OnRetrieved callback) = 0;
};

}  // namespace Korvane::Gateway
