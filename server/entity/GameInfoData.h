#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "server/entity/GameInfoRawData.h"
#include "server/entity/GameStatus.h"
#include "server/entity/PrizeInfo.h"

namespace Korvane::Gateway::Communication::MicroServices {

// The contest of a lobby payload with its status word turned into GameStatus.
struct GameInfoData {
    std::optional<Entity::DateTime> startAt;
    std::vector<PrizeInfo> prizes;
    GameStatus status = GameStatus::Na;
    std::optional<std::string> startIn;
    std::optional<std::string> id;

    static GameInfoData From(const GameInfoRawData& raw);
};

}  // namespace Korvane::Gateway::Communication::MicroServices
