/*
 * Sizes a rectangle to the minimum or preferred size that LayoutRebuilder reports for it, during a
 * layout rebuild that SetFit requests by marking it dirty.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/scene/RectTransform.h"
#include "engine/ui/LayoutRebuilder.h"

namespace Engine {

void ContentSizeFitter::SetFit(Fit h, Fit v) {
    horizontal = h;
    vertical = v;
    MarkDirty();
}

void ContentSizeFitter::RebuildLayout() {
    auto* rect = GetRectTransform();
    if (!rect) return;
    Vector2 preferred = LayoutRebuilder::PreferredSize(*rect);
    Vector2 min = LayoutRebuilder::MinSize(*rect);
    // The axes are independent: an unconstrained one keeps its size while the other is fitted.
    if (horizontal != Fit::Unconstrained) {
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal,
                                        horizontal == Fit::MinSize ? min.x : preferred.x);
    }
    if (vertical != Fit::Unconstrained) {
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, vertical == Fit::MinSize ? min.y : preferred.y);
    }
}

}  // namespace Engine
