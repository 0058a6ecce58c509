/*
 * Measures and places children along a main axis (x for a row, y for a column) and a cross axis.
 * Setters only store and mark dirty; the work happens when LayoutRebuilder calls RebuildLayout.
 * Measuring recurses: Need asks ChildSize, which for a controlled axis asks LayoutRebuilder, which
 * in turn asks a nested group's Need. Both measuring and placing take their list from Children, so
 * they agree on which objects count.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"

namespace Engine {
namespace {
float Axis(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

void LayoutGroup::SetPadding(RectOffset value) {
    if (padding == value) return;
    padding = value;
    MarkDirty();
}
void LayoutGroup::SetSpacing(float value) {
    spacing = value;
    MarkDirty();
}
void LayoutGroup::SetChildAlignment(TextAnchor value) {
    alignment = value;
    MarkDirty();
}
void LayoutGroup::SetChildControl(bool width, bool height) {
    controlWidth = width;
    controlHeight = height;
    MarkDirty();
}
void LayoutGroup::SetChildForceExpand(bool width, bool height) {
    expandWidth = width;
    expandHeight = height;
    MarkDirty();
}
void LayoutGroup::SetReverseArrangement(bool value) {
    reverse = value;
    MarkDirty();
}

// Skips inactive objects, those without a RectTransform, and those whose enabled LayoutElement
// opts out; a disabled element has no say. Reversing the list here is enough to reverse the
// placement.
void LayoutGroup::Children(std::vector<RectTransform*>& out) const {
    out.clear();
    for (GameObject* child : Object().Children()) {
        if (!child->ActiveInHierarchy()) continue;
        auto* rect = child->GetRectTransform();
        if (!rect) continue;
        auto* element = child->GetComponent<LayoutElement>();
        if (element && element->IsActiveAndEnabled() && element->IgnoreLayout()) continue;
        out.push_back(rect);
    }
    if (reverse) std::reverse(out.begin(), out.end());
}

// An axis the group does not control reports the child's current size, for the minimum as well as
// the preferred measure.
float LayoutGroup::ChildSize(const RectTransform& child, int axis, bool preferred) const {
    bool control = axis == 0 ? controlWidth : controlHeight;
    if (!control) return Axis(child.Size(), axis);
    return Axis(preferred ? LayoutRebuilder::PreferredSize(child) : LayoutRebuilder::MinSize(child), axis);
}

// Sizes add up along the main axis, and the largest one counts across it. A column of 100x30 and
// 80x20 with spacing 5 and padding 10 on each side needs 100 + 20 = 120 wide and 30 + 20 + 5 + 20
// = 75 high.
Vector2 LayoutGroup::Need(bool preferred) const {
    std::vector<RectTransform*> kids;
    Children(kids);
    int main = vertical ? 1 : 0;
    float along = 0;
    float across = 0;
    for (auto* k : kids) {
        along += ChildSize(*k, main, preferred);
        across = std::max(across, ChildSize(*k, 1 - main, preferred));
    }
    if (!kids.empty()) along += spacing * static_cast<float>(kids.size() - 1);
    float padW = float(padding.left + padding.right);
    float padH = float(padding.top + padding.bottom);
    return vertical ? Vector2{across + padW, along + padH} : Vector2{along + padW, across + padH};
}

Vector2 LayoutGroup::PreferredSize() const { return Need(true); }

Vector2 LayoutGroup::MinSize() const { return Need(false); }

void LayoutGroup::RebuildLayout() {
    auto* rect = GetRectTransform();
    if (!rect) return;
    std::vector<RectTransform*> kids;
    Children(kids);
    // The gap count below is size() - 1 in unsigned arithmetic, which would wrap for an empty
    // list.
    if (kids.empty()) return;
    Rect area = rect->GetRect();
    float innerW = area.width - float(padding.left + padding.right);
    float innerH = area.height - float(padding.top + padding.bottom);
    int main = vertical ? 1 : 0;
    int cross = 1 - main;
    float innerMain = main == 0 ? innerW : innerH;
    float innerCross = cross == 0 ? innerW : innerH;
    bool controlMain = main == 0 ? controlWidth : controlHeight;
    bool controlCross = cross == 0 ? controlWidth : controlHeight;
    bool expandMain = main == 0 ? expandWidth : expandHeight;
    bool expandCross = cross == 0 ? expandWidth : expandHeight;

    std::vector<float> sizes(kids.size());
    std::vector<float> flex(kids.size());
    float total = spacing * static_cast<float>(kids.size() - 1);
    float flexTotal = 0;
    for (size_t i = 0; i < kids.size(); ++i) {
        sizes[i] = ChildSize(*kids[i], main, true);
        total += sizes[i];
        if (controlMain) {
            float f = Axis(LayoutRebuilder::FlexibleSize(*kids[i]), main);
            // A flexible size of its own wins as the child's weight; force expand gives weight 1
            // only to children without one.
            flex[i] = f > 0 ? f : (expandMain ? 1.0f : 0.0f);
            flexTotal += flex[i];
        }
    }
    float leftover = innerMain - total;
    if (controlMain && leftover > 0 && flexTotal > 0) {
        // Shares the room by weight: 300 inside, children of 50 and 100 and spacing 10 leave 140;
        // weights 1 and 3 add 35 and 105, giving 85 and 205. Nothing is left for the alignment to
        // shift.
        for (size_t i = 0; i < kids.size(); ++i) sizes[i] += leftover * flex[i] / flexTotal;
        leftover = 0;
    }
    float alignMain = main == 0 ? AnchorX(alignment) : 1 - AnchorY(alignment);  // 0 start, 1 end
    float alignCross = cross == 0 ? AnchorX(alignment) : 1 - AnchorY(alignment);
    // Children that need more than the room give a negative leftover; it counts as 0, so they
    // start at the padding and run over the far end.
    float cursor = (main == 0 ? float(padding.left) : float(padding.top)) + std::max(0.0f, leftover) * alignMain;
    float crossStart = cross == 0 ? float(padding.left) : float(padding.top);

    for (size_t i = 0; i < kids.size(); ++i) {
        RectTransform& k = *kids[i];
        float crossSize = ChildSize(k, cross, true);
        if (controlCross && expandCross) crossSize = innerCross;
        if (!controlCross) crossSize = Axis(k.Size(), cross);
        float crossPos = crossStart + (innerCross - crossSize) * alignCross;
        // Distances from the group's top-left corner: x to the right, y downwards.
        float x = main == 0 ? cursor : crossPos;
        float y = main == 0 ? crossPos : cursor;
        float w = main == 0 ? sizes[i] : crossSize;
        float h = main == 0 ? crossSize : sizes[i];
        Vector2 pivot = k.Pivot();
        k.SetAnchors({0, 1}, {0, 1});
        k.SetSizeDelta({w, h});
        // The anchored position places the pivot, and y points up while the cursor counts down. A
        // 100x40 child with a centred pivot at x 10, y 20 gets (10 + 50, -(20 + 20)) = (60, -40).
        k.SetAnchoredPosition({x + pivot.x * w, -(y + (1 - pivot.y) * h)});
        cursor += sizes[i] + spacing;
    }
}

}  // namespace Engine
