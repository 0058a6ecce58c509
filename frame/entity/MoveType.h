#pragma once

namespace Korvane::Entity::Gameplay {

// A move as the game hub carries it and as the sprite assets index it.
enum class MoveType : int { Na = 0, Rock = 1, Paper = 2, Scissors = 3 };

}  // namespace Korvane::Entity::Gameplay
