#pragma once
#include "engine/ui/LayoutController.h"

namespace Engine {

// Keeps its rectangle at an aspect ratio (width / height): the width sets the height, the height sets the
// width, or it fits inside (or covers) its parent, centred.
class AspectRatioFitter final : public LayoutController {
public:
    enum class Mode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };
    Mode AspectMode() const { return mode; }
    void SetAspectMode(Mode value);
    float AspectRatio() const { return ratio; }
    void SetAspectRatio(float value);
    void RebuildLayout() override;

protected:
    void OnChildRectTransformDimensionsChange() override {}
    void OnTransformChildrenChanged() override {}
    void OnTransformParentChanged() override { MarkDirty(); }

private:
    Mode mode = Mode::None;
    float ratio = 1;
};

}  // namespace Engine
