#pragma once
#include "engine/scene/Color.h"
#include "frame/entity/SheetColor.h"

namespace Korvane::Entity {

// The small fixed colour palette; any value outside it gives white.
class ColorSheet {
public:
    static Engine::Color GetColor(SheetColor color);
};

}  // namespace Korvane::Entity
