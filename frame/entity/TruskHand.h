#pragma once

namespace Korvane::Entity::Game {

// A hand as the battle screen's choice buttons and icons know it.
enum class TruskHand : int { rock = 0, paper = 1, scissors = 2, NoChoice = 3 };

// The move of the older battle records.
enum class BattleMove : int { Rock = 0, Paper = 1, Scissors = 2 };

}  // namespace Korvane::Entity::Game
