#pragma once
#include "engine/ui/LayoutController.h"

namespace Engine {

// Sizes its own rectangle to its content's minimum or preferred size, per axis (a list's content growing
// with its rows).
class ContentSizeFitter final : public LayoutController {
public:
    enum class Fit { Unconstrained, MinSize, PreferredSize };
    Fit HorizontalFit() const { return horizontal; }
    Fit VerticalFit() const { return vertical; }
    void SetFit(Fit horizontalFit, Fit verticalFit);
    void RebuildLayout() override;

private:
    Fit horizontal = Fit::Unconstrained;
    Fit vertical = Fit::Unconstrained;
};

}  // namespace Engine
