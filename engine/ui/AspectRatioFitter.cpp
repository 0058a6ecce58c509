/*
 * Derives one side of the rectangle from the other, or both from the parent's size. Setters only
 * mark the layout dirty; RebuildLayout does the work.
 */
#include "engine/ui/AspectRatioFitter.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

namespace Engine {

void AspectRatioFitter::SetAspectMode(Mode value) {
    mode = value;
    MarkDirty();
}

void AspectRatioFitter::SetAspectRatio(float value) {
    // The floor keeps the divisions by ratio finite.
    ratio = value > 0.001f ? value : 0.001f;
    MarkDirty();
}

void AspectRatioFitter::RebuildLayout() {
    auto* rect = GetRectTransform();
    if (!rect) return;
    switch (mode) {
        case Mode::None: return;
        case Mode::WidthControlsHeight:
            rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rect->Width() / ratio);
            return;
        case Mode::HeightControlsWidth:
            rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, rect->Height() * ratio);
            return;
        case Mode::FitInParent:
        case Mode::EnvelopeParent: {
            GameObject* parent = Object().Parent();
            RectTransform* pr = parent ? parent->GetRectTransform() : nullptr;
            if (!pr) return;
            Vector2 p = pr->Size();
            // An empty parent gives no usable proportion, so the rectangle keeps its size.
            if (p.x <= 0 || p.y <= 0) return;
            bool wider = p.x / p.y > ratio;
            bool byHeight = mode == Mode::FitInParent ? wider : !wider;
            // With a 200x100 parent and ratio 1, fitting takes the height and gives 100x100;
            // enveloping takes the width and gives 200x200.
            Vector2 size = byHeight ? Vector2{p.y * ratio, p.y} : Vector2{p.x, p.x / ratio};
            rect->SetAnchors({0, 0}, {1, 1});
            // With stretched anchors the size is the parent's plus this delta: 100x100 in 200x100
            // needs {-100, 0}.
            rect->SetSizeDelta(size - p);
            rect->SetAnchoredPosition({0, 0});
            return;
        }
    }
}

}  // namespace Engine
