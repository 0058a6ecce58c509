#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/DateTime.h"

namespace Korvane::Entity {

// Whether a won prize can still be claimed.
enum class Status { Claimable = 0, Pending = 1 };

// A prize the player has won, as the client keeps it: built from the prize service's reply and changed
// afterwards only by a claim (Pending) and the weekly check (Survived). Texts from the server show literally.
struct Prize {
    static constexpr const char* LeaderboardPrizeType = "Leaderboard prize";
    static constexpr const char* CashCategory = "Cash";

    std::string Id;  // hyphenated lower-case GUID, sent back as the claim id
    std::string PrizeDescription;
    std::string Category;  // "Cash" marks a cash prize
    std::string LongDescription;
    std::string Position;  // "1st", "3rd", ...
    // The award time in one fixed pattern (ISO 8601, UTC), whatever the machine's locale, so that it reads back.
    std::string AwardedOn;
    std::string Type;  // "Leaderboard prize" marks the weekly prize of the global wall
    bool Pending = false;
    int32_t Survived = 0;
    std::string VenueName;
    std::string ClaimInstructions;
    int32_t Matches = 0;
    int32_t Victories = 0;
    std::string TenantId;  // empty for the public tenant
    std::string ClaimInstructionsCategory;

    Status GetStatus() const { return Pending ? Status::Pending : Status::Claimable; }
    bool IsLeaderboardPrize() const { return Type == LeaderboardPrizeType; }
    bool IsCash() const { return Category == CashCategory; }
    // The award time read back; the zero date when the text is no date.
    DateTime AwardedDate() const;
    const std::string& GetPrizeString() const { return PrizeDescription; }
};

}  // namespace Korvane::Entity
