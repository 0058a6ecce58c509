/*
 * Uses an index to pick a stored local position; an index out of range leaves the object where it
 * is.
 */
#include "frame/delivery/layout/PosSetter.h"

#include "engine/scene/Transform.h"

namespace Korvane::Delivery {

void PosSetter::MoveToPos(int index) {
    if (index < 0 || size_t(index) >= positions.size()) return;
    GetTransform().SetLocalPosition(positions[size_t(index)]);
}

}  // namespace Korvane::Delivery
