/*
 * Maps the hub's words to enumeration values by whole-text comparison, with a fallback value in
 * each conversion, so no word makes a conversion fail.
 */
#include "server/entity/StringToEnumConvert.h"

namespace Korvane::Gateway::Communication::MicroServices {

MatchType StringToEnumConvert::MatchTypeFromString(std::string_view raw) {
    // No separate value marks an unknown word: "final match" in lower case and "" both come out as
    // RegularMatch.
    return raw == "Final Match" ? MatchType::FinalMatch : MatchType::RegularMatch;
}

MatchResultAbsolute StringToEnumConvert::MatchResultFromString(std::string_view raw) {
    if (raw == "1st Player Winner") return MatchResultAbsolute::FirstPlayerWinner;
    if (raw == "2nd Player Winner") return MatchResultAbsolute::SecondPlayerWinner;
    if (raw == "Draw") return MatchResultAbsolute::Draw;
    return MatchResultAbsolute::NotKnown;
}

MatchStatus StringToEnumConvert::MatchStatusFromString(std::string_view raw) {
    if (raw == "Started") return MatchStatus::Started;
    if (raw == "Resolved") return MatchStatus::Resolved;
    return MatchStatus::Na;
}

}  // namespace Korvane::Gateway::Communication::MicroServices
