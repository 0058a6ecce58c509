#pragma once
#include <vector>

#include "engine/media/Sprite.h"
#include "frame/entity/MoveType.h"

namespace Korvane::Entity {

// The drawn hand of one move, one sprite per hand colour (0 Yellow, 1 White, 2 Brown10Percent,
// 3 Brown30Percent, 4 Brown60Percent, 5 Black).
struct TruskHandSprite {
    Gameplay::MoveType truskHand = Gameplay::MoveType::Na;
    std::vector<Engine::SpritePtr> sprites;
};

}  // namespace Korvane::Entity
