/*
 * Measures the active children, sets the container's size along the chosen axis, then places the
 * children along it. RefreshFull runs on enable and does not watch the children, so code that
 * adds, hides or resizes one later has to call it again.
 */
#include "frame/delivery/layout/ManualLayoutFitter.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

namespace Korvane::Delivery {

void ManualLayoutFitter::RefreshFull() {
    auto* rect = GetRectTransform();
    if (rect == nullptr) return;
    const auto& children = Object().Children();
    const float n = float(children.size());  // every child counts for the spacing, active or not
    float sumWidth = 0;
    float sumHeight = 0;
    for (auto* child : children) {
        auto* childRect = child->GetRectTransform();
        if (childRect == nullptr || !child->ActiveInHierarchy()) continue;
        sumWidth += childRect->Width();
        sumHeight += childRect->Height();
    }
    if (type == Fit::Vertical) {
        // Example: paddings of 10 and 10, two active children 50 high and a spacing of 5 give 10 +
        // 10 + 100 + 2 * 5 = 130.
        rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical,
                                        padding.topY + padding.botY + sumHeight + n * spacing.y);
        PlaceVertically();
    } else {
        rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal,
                                        padding.leftX + padding.rightX + sumWidth + n * spacing.x);
        PlaceHorizontally();
    }
}

// Takes local y 0 as the container's top edge and a child's position as its centre. With topY 10,
// heights 40 and 20 and spacing 5, the first centre is -10 - 20 = -30, the cursor moves to -55 and
// the second centre is -65. Hidden children take no room here.
void ManualLayoutFitter::PlaceVertically() {
    float cursor = -padding.topY;
    for (auto* child : Object().Children()) {
        auto* childRect = child->GetRectTransform();
        if (childRect == nullptr || !child->ActiveInHierarchy()) continue;
        const float height = childRect->Height();
        auto position = childRect->LocalPosition();
        childRect->SetLocalPosition({position.x, cursor - height / 2, position.z});
        cursor -= height + spacing.y;
    }
}

}  // namespace Korvane::Delivery
