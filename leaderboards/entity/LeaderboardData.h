#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace Korvane::Entity {

// One row of a weekly wall. The texts may be absent (null in the stored copy): the player's own row, as the wall
// gateway builds it, carries no id.
struct LeaderboardData {
    std::optional<std::string> UserId;
    std::optional<std::string> DisplayName;
    std::optional<std::string> AvatarUrl;
    int32_t Position = 0;  // 0 or less: no rank on the wall
    int32_t Victories = 0;

    bool operator==(const LeaderboardData&) const = default;

    std::string Name() const { return DisplayName.value_or(""); }
    std::string Avatar() const { return AvatarUrl.value_or(""); }
    std::string Id() const { return UserId.value_or(""); }
};

}  // namespace Korvane::Entity
