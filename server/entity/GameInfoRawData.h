#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "server/entity/PrizeInfo.h"

namespace Korvane::Gateway::Communication::MicroServices {

// The contest inside a lobby payload, as sent.
struct GameInfoRawData {
    std::optional<Entity::DateTime> startAt;
    std::vector<PrizeInfo> prizes;
    std::optional<std::string> status;
    std::optional<std::string> startIn;  // a time span as text, [-][d.]hh:mm:ss[.fffffff]
    std::optional<std::string> id;
};

}  // namespace Korvane::Gateway::Communication::MicroServices
