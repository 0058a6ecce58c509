#pragma once

namespace Korvane::Gateway::Communication::MicroServices {

// The state of a battle.
enum class MatchStatus : int { Na = 0, Started = 1, Resolved = 2 };

}  // namespace Korvane::Gateway::Communication::MicroServices
