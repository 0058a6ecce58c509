/*
 * Holds a graphic's colour state and default hit test; a setter marks a redraw, and so takes a new
 * version, only when the value really changes.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"

namespace Engine {

uint64_t Graphic::NextVersion() {
    static uint64_t last = 0;  // graphics live on the main thread only
    return ++last;
}

void Graphic::SetColor(Color value) {
    if (color == value) return;
    color = value;
    MarkForRedraw();
}

void Graphic::SetTint(Color value) {
    if (tint == value) return;
    tint = value;
    MarkForRedraw();
}

Canvas* Graphic::GetCanvas() const { return Object().GetComponentInParent<Canvas>(true); }

bool Graphic::HitTest(Vector2 screenPoint) const {
    auto* rect = GetRectTransform();
    // A graphic without a layout rectangle can't be hit.
    return rect && rect->ContainsWorldPoint(screenPoint);
}

}  // namespace Engine
