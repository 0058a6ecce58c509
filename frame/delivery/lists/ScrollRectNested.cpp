/*
 * Decides once, at the start of a drag, who owns it, and keeps that choice in routeToParent until
 * the drag ends. The move and end events then follow the flag, so one drag is not split between
 * the two views.
 */
#include "frame/delivery/lists/ScrollRectNested.h"

#include <cmath>

#include "engine/ui/PointerEventData.h"

namespace Korvane::Delivery {

void ScrollRectNested::OnInitializePotentialDrag(Engine::PointerEventData& data) {
    // The direction is not known yet at this point, so both views are prepared.
    if (parentScrollRect) parentScrollRect->OnInitializePotentialDrag(data);
    Engine::ScrollRect::OnInitializePotentialDrag(data);
}

void ScrollRectNested::OnBeginDrag(Engine::PointerEventData& data) {
    const float dx = std::fabs(data.delta.x);
    const float dy = std::fabs(data.delta.y);
    // In a list that scrolls only vertically, a first movement of (12, 3) goes to the parent and
    // (3, 12) stays here. The comparisons are strict, so an exact diagonal such as (5, 5) stays
    // here too.
    if ((!Horizontal() && dx > dy) || (!Vertical() && dx < dy)) {
        routeToParent = true;
        if (parentScrollRect) {
            parentScrollRect->OnBeginDrag(data);
            if (horizontalScrollSnapBegin) horizontalScrollSnapBegin->OnBeginDrag(data);
        }
        // This view's base class is not told of the drag, so it stays still, even when no parent
        // is set.
        return;
    }
    routeToParent = false;
    Engine::ScrollRect::OnBeginDrag(data);
}

void ScrollRectNested::OnDrag(Engine::PointerEventData& data) {
    if (routeToParent) {
        if (parentScrollRect) parentScrollRect->OnDrag(data);
        return;
    }
    Engine::ScrollRect::OnDrag(data);
}

void ScrollRectNested::OnEndDrag(Engine::PointerEventData& data) {
    if (routeToParent) {
        if (parentScrollRect) {
            parentScrollRect->OnEndDrag(data);
            if (horizontalScrollSnapEnd) horizontalScrollSnapEnd->OnEndDrag(data);
        }
    } else {
        Engine::ScrollRect::OnEndDrag(data);
    }
    routeToParent = false;
}

}  // namespace Korvane::Delivery
