#pragma once

namespace Korvane::Gateway::Communication::MicroServices {

// The kind of a battle.
enum class MatchType : int { FinalMatch = 0, RegularMatch = 1 };

}  // namespace Korvane::Gateway::Communication::MicroServices
