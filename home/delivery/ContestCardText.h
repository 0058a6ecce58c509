#pragma once
#include <string>

#include "server/entity/GameInfoEntity.h"

namespace Engine {
class IClock;
}

namespace Korvane::Delivery::Dashboard {

// The texts a contest card shows, the same on the public and the private card. Server texts are put inside
// literal regions, so that a name can never bring tags of its own.
class ContestCardText {
public:
    // "3 RUNNERS UP EACH WIN <yellow>name</yellow>" for an all-cash contest, else "3 RUNNERS UP \n<size=50><yellow>
    // name..."; empty when no runner-up wins.
    static std::string RunnersUp(const Entity::GameInfoEntity& game);
    // The schedule line of the moment the lobby opens ("TODAY 18:00", ...).
    static std::string LobbyOpening(const Entity::GameInfoEntity& game, const Engine::IClock& clock);
};

}  // namespace Korvane::Delivery::Dashboard
