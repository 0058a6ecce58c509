#pragma once
#include "engine/scene/Component.h"

namespace Korvane::Delivery {

// Turns its object about the depth axis, `speed` degrees a second (negative: clockwise).
class TransformRotator final : public Engine::Component {
public:
    float speed = -270;

protected:
    void Update() override;
};

}  // namespace Korvane::Delivery
