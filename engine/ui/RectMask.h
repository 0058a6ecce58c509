#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/UiRoles.h"

namespace Engine {

// Clips everything under its object to its layout rectangle, for drawing and for touches (a scroll view's
// viewport). Masks nest: the visible part is the intersection.
class RectMask final : public Component {
public:
    uint32_t RoleFlags() const override { return UiRoles::RectMask; }
};

}  // namespace Engine
