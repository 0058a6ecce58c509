#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "leaderboards/entity/LeaderboardData.h"

namespace Korvane::Entity {

// One wall page as it passes between the steps of a load.
struct Leaderboard {
    std::string PrizeDescription;
    std::optional<DateTime> EndDate;  // none when the page named no end
    std::vector<LeaderboardData> Data;
    std::optional<LeaderboardData> User;
};

}  // namespace Korvane::Entity
