#pragma once
#include <string>

#include "engine/json/Guid.h"

namespace Korvane::Gateway::Communication::MicroServices {

// The argument of "move": the chosen move as its wire text ("N/A", "Rock", "Paper", "Scissors") and the
// correlation pair of the telemetry event that goes with it.
struct MoveSignal {
    Engine::Guid playerId;
    Engine::Guid matchId;
    Engine::Guid gameId;
    std::string move;
    std::string correlationId;
    std::string parentId;
};

}  // namespace Korvane::Gateway::Communication::MicroServices
