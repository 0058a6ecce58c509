#pragma once
#include <vector>

#include "engine/scene/Vector2.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/TextAnchor.h"

namespace Engine {

class RectTransform;

// Inner margins in canvas units.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

// Places the active children of its rectangle in a row or a column, inside the padding, spacing apart, from
// the top-left corner; leftover room is shared out by the child alignment. With child control a child's size
// along that axis becomes its preferred size (stretched to fill when force expand is on, and by flexible
// sizes); without it the child keeps its own size. Children placed by a group are anchored at its top-left.
class LayoutGroup : public LayoutController {
public:
    RectOffset Padding() const { return padding; }
    void SetPadding(RectOffset value);
    float Spacing() const { return spacing; }
    void SetSpacing(float value);
    TextAnchor ChildAlignment() const { return alignment; }
    void SetChildAlignment(TextAnchor value);
    bool ChildControlWidth() const { return controlWidth; }
    bool ChildControlHeight() const { return controlHeight; }
    void SetChildControl(bool width, bool height);
    bool ChildForceExpandWidth() const { return expandWidth; }
    bool ChildForceExpandHeight() const { return expandHeight; }
    void SetChildForceExpand(bool width, bool height);
    bool ReverseArrangement() const { return reverse; }
    void SetReverseArrangement(bool value);

    // What the group needs: padding, children and spacing.
    Vector2 PreferredSize() const;
    Vector2 MinSize() const;
    void RebuildLayout() override;

protected:
    explicit LayoutGroup(bool vertical) : vertical(vertical) {}

private:
    void Children(std::vector<RectTransform*>& out) const;
    float ChildSize(const RectTransform& child, int axis, bool preferred) const;
    Vector2 Need(bool preferred) const;

    bool vertical;
    RectOffset padding;
    float spacing = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool controlWidth = false;
    bool controlHeight = false;
    bool expandWidth = false;
    bool expandHeight = false;
    bool reverse = false;
};

class HorizontalLayoutGroup final : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(false) {}
};

class VerticalLayoutGroup final : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(true) {}
};

}  // namespace Engine
