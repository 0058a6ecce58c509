#pragma once
#include "engine/scene/Vector2.h"

namespace Korvane::Entity {

// A plain two-float record for stored or serialised data.
struct Vector2Serialized {
    float x = 0;
    float y = 0;
    Engine::Vector2 Vector2() const { return {x, y}; }
    bool operator==(const Vector2Serialized&) const = default;
};

}  // namespace Korvane::Entity
