#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Vector3.h"

namespace Korvane::Delivery {

// Moves its object to one of a few set local positions.
class PosSetter final : public Engine::Component {
public:
    std::vector<Engine::Vector3> positions;

    // Nothing for an index outside the positions.
    void MoveToPos(int index);
};

}  // namespace Korvane::Delivery
