#pragma once
#include <string_view>

#include "server/entity/MatchResultAbsolute.h"
#include "server/entity/MatchStatus.h"
#include "server/entity/MatchType.h"

namespace Korvane::Gateway::Communication::MicroServices {

// The battle words of the game hub, compared exactly (letter case counts). An absent word is passed as "".
class StringToEnumConvert {
public:
    // "Final Match" -> FinalMatch; anything else -> RegularMatch.
    static MatchType MatchTypeFromString(std::string_view raw);
    // "1st Player Winner", "2nd Player Winner", "Draw"; anything else -> NotKnown.
    static MatchResultAbsolute MatchResultFromString(std::string_view raw);
    // "Started", "Resolved"; anything else -> Na.
    static MatchStatus MatchStatusFromString(std::string_view raw);
};

}  // namespace Korvane::Gateway::Communication::MicroServices
