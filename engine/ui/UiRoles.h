#pragma once
#include <cstdint>

namespace Engine {

// The role bits of canvas components (Component::RoleFlags), so the draw walk needs no casts.
struct UiRoles {
    static constexpr uint32_t Graphic = 1u << 0;
    static constexpr uint32_t CanvasGroup = 1u << 1;
    static constexpr uint32_t RectMask = 1u << 2;
    static constexpr uint32_t Canvas = 1u << 3;
};

}  // namespace Engine
