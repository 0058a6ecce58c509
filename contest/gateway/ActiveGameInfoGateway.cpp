/*
 * Holds the current contest: setting it, even to none, notifies subscribers, while Reset clears it
 * silently.
 */
#include "contest/gateway/ActiveGameInfoGateway.h"

namespace Korvane::Gateway {

void ActiveGameInfoGateway::SetActiveGame(std::optional<Entity::GameInfoEntity> gameInfo) {
    game = std::move(gameInfo);
    onSetActiveGame.OnNext();
}

void ActiveGameInfoGateway::Reset() { game.reset(); }

}  // namespace Korvane::Gateway
