#pragma once
#include "engine/scene/Component.h"

namespace Engine {

// Put beside a canvas: while it is enabled, the canvas's graphics can be touched. A canvas without an
// enabled raycaster takes no pointer input (it is still drawn).
class GraphicRaycaster final : public Component {};

}  // namespace Engine
