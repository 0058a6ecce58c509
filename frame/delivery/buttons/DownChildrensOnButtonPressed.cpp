/*
 * Lowers the rectangles found at the press and raises that same list on release, skipping those
 * destroyed meanwhile.
 */
#include "frame/delivery/buttons/DownChildrensOnButtonPressed.h"

#include "engine/scene/RectTransform.h"

namespace Korvane::Delivery {

void DownChildrensOnButtonPressed::PressDown() {
    moved = ActiveDescendants();
    // Positions are local, so a rectangle nested in another sinks twice: 30 at the default 15.
    for (auto& m : moved) m.rect->SetLocalPosition(m.rect->LocalPosition() + Engine::Vector3(0, -downAmount, 0));
}

void DownChildrensOnButtonPressed::Release() {
    for (auto& m : moved) {
        if (m.alive.Alive()) m.rect->SetLocalPosition(m.rect->LocalPosition() + Engine::Vector3(0, downAmount, 0));
    }
    moved.clear();
}

}  // namespace Korvane::Delivery
