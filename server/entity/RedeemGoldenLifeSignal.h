#pragma once
#include "engine/json/Guid.h"

namespace Korvane::Gateway::Communication::MicroServices {

// The argument of "redeemGoldenLife" and "deniedToRedeemGoldenLife".
struct RedeemGoldenLifeSignal {
    Engine::Guid playerId;
    Engine::Guid gameId;
};

}  // namespace Korvane::Gateway::Communication::MicroServices
