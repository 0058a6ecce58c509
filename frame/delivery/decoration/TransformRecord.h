#pragma once
#include <string>

#include "engine/scene/Vector3.h"

namespace Korvane::Delivery {

// A remembered placement of an object, with which parts of it an animation should restore.
struct TransformRecord {
    Engine::Vector3 position{};
    float rotation = 0;
    Engine::Vector3 scale{1, 1, 1};
    std::string id;
    bool doFade = false;
    bool doScale = false;
    bool doPosition = false;
};

}  // namespace Korvane::Delivery
