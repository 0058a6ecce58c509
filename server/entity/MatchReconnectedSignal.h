#pragma once
#include "engine/json/Guid.h"

namespace Korvane::Interactor::Communication {

// The argument of "ReconnectToMatch": asks for the battle that was running when the game hub dropped.
struct MatchReconnectedSignal {
    Engine::Guid playerId;
    Engine::Guid gameId;
};

}  // namespace Korvane::Interactor::Communication
