#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/DateTime.h"

namespace Korvane::Entity {

// The signed-in player's profile, one record held by the user gateway and replaced on every profile read.
struct User {
    std::string UserId;
    std::string PlayerId;
    std::string DisplayName;
    std::optional<DateTime> ReferralExpiresOn;  // UTC
    bool UsedReferral = false;
    bool MarketingMessages = false;
    std::string FullName;
    std::string Email;
    int32_t ExtraLives = 0;
    int32_t HandType = 0;  // the colour of the drawn hand, see HandColor
    std::string AvatarUrl;

    bool operator==(const User&) const = default;
};

}  // namespace Korvane::Entity
