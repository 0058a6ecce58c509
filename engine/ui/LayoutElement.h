#pragma once
#include "engine/ui/LayoutController.h"

namespace Engine {

// Overrides the layout sizes of its object for an enclosing layout group (-1: not set), or keeps the object
// out of the group's layout.
class LayoutElement final : public Component {
public:
    bool IgnoreLayout() const { return ignoreLayout; }
    void SetIgnoreLayout(bool value);
    float MinWidth() const { return minWidth; }
    float MinHeight() const { return minHeight; }
    float PreferredWidth() const { return preferredWidth; }
    float PreferredHeight() const { return preferredHeight; }
    float FlexibleWidth() const { return flexibleWidth; }
    float FlexibleHeight() const { return flexibleHeight; }
    void SetMin(float width, float height);
    void SetPreferred(float width, float height);
    void SetFlexible(float width, float height);

private:
    void Changed();
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
};

}  // namespace Engine
