#pragma once
#include "engine/json/Guid.h"

namespace Korvane::Gateway::Communication::MicroServices {

// The argument of "nextMatch".
struct ReadyForNextMatchSignal {
    Engine::Guid playerId;
    Engine::Guid gameId;
};

}  // namespace Korvane::Gateway::Communication::MicroServices
