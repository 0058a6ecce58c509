#pragma once

namespace Korvane::Gateway::Communication::MicroServices {

// The result of a battle seen from the local player.
enum class MatchResult : int { NotKnown = 0, PlayerWinner = 1, OpponentWinner = 2, Draw = 3 };

}  // namespace Korvane::Gateway::Communication::MicroServices
