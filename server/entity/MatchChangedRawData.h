#pragma once
#include <optional>
#include <string>

#include "server/entity/MatchContextRawData.h"

namespace Korvane::Gateway::Communication::MicroServices {

// The argument of "MatchFound" and "MatchStateChange", as sent.
struct MatchChangedRawData {
    std::optional<MatchContextRawData> matchContext;
    std::optional<std::string> matchId;
    std::optional<std::string> gameId;
};

}  // namespace Korvane::Gateway::Communication::MicroServices
