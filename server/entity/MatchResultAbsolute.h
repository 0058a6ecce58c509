#pragma once

namespace Korvane::Gateway::Communication::MicroServices {

// The result of a battle as the server states it, by the players' order.
enum class MatchResultAbsolute : int { NotKnown = 0, FirstPlayerWinner = 1, SecondPlayerWinner = 2, Draw = 3 };

}  // namespace Korvane::Gateway::Communication::MicroServices
