#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/entity/PlayerRawData.h"

namespace Korvane::Gateway::Communication::MicroServices {

// A battle in absolute terms (first and second player), as sent.
struct MatchContextRawData {
    std::optional<std::string> gameId;
    std::optional<std::string> type;
    std::optional<std::string> result;
    std::optional<std::string> status;
    int32_t totalPlayers = 0;
    std::optional<std::vector<std::string>> playerIds;
    std::optional<PlayerRawData> firstPlayer;
    std::optional<PlayerRawData> secondPlayer;
    std::optional<std::string> id;
    std::optional<std::string> remainingTime;  // seconds, as text
};

}  // namespace Korvane::Gateway::Communication::MicroServices
