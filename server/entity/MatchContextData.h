#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Guid.h"
#include "server/entity/MatchContextRawData.h"
#include "server/entity/MatchResult.h"
#include "server/entity/MatchResultAbsolute.h"
#include "server/entity/MatchStatus.h"
#include "server/entity/MatchType.h"
#include "server/entity/PlayerData.h"

namespace Korvane::Gateway::Communication::MicroServices {

// A battle. Read in absolute terms (first and second player); SetRelativeData then fills `result`, `player` and
// `opponent` as the local player sees them.
struct MatchContextData {
    MatchType type = MatchType::RegularMatch;
    MatchResultAbsolute resultAbsolute = MatchResultAbsolute::NotKnown;
    MatchResult result = MatchResult::NotKnown;
    MatchStatus status = MatchStatus::Na;
    int32_t totalPlayers = 0;
    std::optional<std::vector<Engine::Guid>> playerIds;  // none when the server sent no list
    PlayerData player;
    PlayerData opponent;
    Engine::Guid id;
    PlayerData firstPlayer;
    PlayerData secondPlayer;
    float remainingTime = 0;  // seconds
    Engine::Guid gameId;

    // None, with the reason in `error`, when a GUID text is missing or does not parse, or a player or a player's
    // recent moves are missing. `remainingTime` that does not read as a number gives 2 s and a warning.
    static std::optional<MatchContextData> From(const MatchContextRawData& raw, std::string* error = nullptr);

    // The local player is the first player when `localPlayerId` reads as that player's id, else the second one
    // (also when neither matches). The absolute result becomes the relative one; Draw stays Draw.
    static void SetRelativeData(MatchContextData& context, std::string_view localPlayerId);

    // Seconds from text, the same in every locale ("1.5"; never "1,5"): empty or none gives 0, a text that does
    // not read as a finite number gives none.
    static std::optional<float> ParseSeconds(std::string_view text);
    static constexpr float UnreadableRemainingTime = 2;
};

}  // namespace Korvane::Gateway::Communication::MicroServices
