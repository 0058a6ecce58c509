/*
 * Start settles the debug switch, asks IsIphoneX once and, on a match, hands over to MoveObjects,
 * which walks the two lists filled from outside. The positions, scales and insets written are
 * absolute values rather than offsets from the current layout, so calling MoveObjects again gives
 * the same result.
 */
#include "frame/delivery/layout/IphoneXOptimiser.h"

#include "engine/scene/RectTransform.h"
#include "engine/scene/Screen.h"

namespace Korvane::Delivery {

void IphoneXOptimiser::Start() {
    // This must come before the check below, or a flag left set on the component would force the
    // layout in an ordinary run.
    if (!AllowDebugForce) debugForceIphoneX = false;
    if (IsIphoneX()) MoveObjects();
}

bool IphoneXOptimiser::IsIphoneX() const {
    if (debugForceIphoneX) return true;
    auto tall = [](int side) { return side == 2436 || side == 1125; };
    return tall(Engine::Screen::Height()) && tall(Engine::Screen::Width());
}

void IphoneXOptimiser::MoveObjects() {
    for (const auto& entry : uiObjectList) {
        if (entry.element == nullptr) continue;
        auto* rect = dynamic_cast<Engine::RectTransform*>(entry.element);
        if (rect) rect->SetAnchoredPosition({entry.position.x, entry.position.y});
        else entry.element->SetLocalPosition(entry.position);
        // With both sizes 0 the size is left alone. With one of them 0, that side is filled from
        // the current rectangle: width 0 and height 50 on a 300 wide element gives 300 by 50.
        if (entry.width == 0 && entry.height == 0) {
            entry.element->SetLocalScale(entry.scale);
            continue;
        }
        if (rect) {
            const float w = entry.width == 0 ? rect->Width() : entry.width;
            const float h = entry.height == 0 ? rect->Height() : entry.height;
            rect->SetSize({w, h});
        }
        entry.element->SetLocalScale(entry.scale);
    }
    for (auto* view : uiViewObjectList) {
        if (view == nullptr) continue;
        auto min = view->OffsetMin();
        auto max = view->OffsetMax();
        // The top offset is negative because it is measured upwards, so -100 pulls the top edge
        // down; the horizontal offsets are written back unchanged.
        view->SetOffsetMax({max.x, -100});
        view->SetOffsetMin({min.x, 100});
    }
}

}  // namespace Korvane::Delivery
