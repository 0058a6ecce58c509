#pragma once

namespace Korvane::Gateway::Communication::MicroServices {

// The local player's state in a contest, from the contest-status query.
enum class PlayerStatus : int { InMatch = 0, WaitingOpponent = 1, WaitingForRedeemingGoldenLife = 2, GameOver = 3, Winner = 4, ReconnectedWhileInMatch = 5 };

}  // namespace Korvane::Gateway::Communication::MicroServices
