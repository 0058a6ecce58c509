#pragma once
#include "engine/scene/Component.h"

namespace Engine {

// Clips everything under its object to its layout rectangle, for drawing and for touches (a scroll view's
// viewport). Masks nest: the visible part is the intersection.
class RectMask final : public Component {};

}  // namespace Engine
