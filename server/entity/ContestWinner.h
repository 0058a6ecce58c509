#pragma once
#include <string>

#include "engine/json/Guid.h"

namespace Korvane::Gateway::Communication::MicroServices {

// A winner of a contest and the prize won.
struct ContestWinner {
    Engine::Guid PlayerId;
    std::string PrizeDescription;
    Engine::Guid GameId;
};

}  // namespace Korvane::Gateway::Communication::MicroServices
