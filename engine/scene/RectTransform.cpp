/*
 * Computes layout rectangles on demand from stored anchors, pivot, anchored position and size
 * delta. Each read first lets the driver update the fields, then asks the parent for its
 * rectangle, which repeats this up the hierarchy, so no computed rectangle is stored here. Setters
 * write the fields and report through Changed, which passes size changes on to the object, its
 * parent and its stretched children.
 */
#include "engine/scene/RectTransform.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace Engine {
namespace {
// Shared by all rectangles of the thread: while one driver runs, reads of any rectangle use the
// stored fields.
thread_local int driving = 0;  // guards against a driver that reads geometry while it drives
}

void RectTransform::Drive() const {
    if (!driver || driving) return;
    ++driving;
    // Geometry reads are const but the driver writes the fields, hence the cast.
    driver->DriveRect(const_cast<RectTransform&>(*this));
    --driving;
}

Rect RectTransform::ParentRect() const {
    Drive();
    GameObject* p = Object().Parent();
    if (!p) return {};
    RectTransform* parentRect = p->GetRectTransform();
    return parentRect ? parentRect->GetRect() : Rect{};
}

// The anchors' span adds to the size delta: in a parent 200 wide, anchors 0 to 1 and a delta of
// -20 give 180, and pivot 0.5 puts x at -90.
Rect RectTransform::GetRect() const {
    Rect pr = ParentRect();
    Vector2 size = sizeDelta + Vector2::Scale(anchorMax - anchorMin, pr.Size());
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vector3 RectTransform::LocalPosition() const {
    Rect pr = ParentRect();
    // The pivot also picks the point between the anchors: a parent spanning -100 to 100 with
    // anchors 0 to 1 and pivot 0.5 gives 0.
    Vector2 reference =
        pr.Min() + Vector2::Scale(anchorMin + Vector2::Scale(anchorMax - anchorMin, pivot), pr.Size());
    Vector2 xy = reference + anchoredPosition;
    return {xy.x, xy.y, localPosition.z};
}

// Inverts LocalPosition by subtracting the same reference point, so both formulas must stay in
// step.
void RectTransform::SetLocalPosition(Vector3 value) {
    Rect pr = ParentRect();
    Vector2 reference =
        pr.Min() + Vector2::Scale(anchorMin + Vector2::Scale(anchorMax - anchorMin, pivot), pr.Size());
    Vector2 ap = value.XY() - reference;
    if (ap == anchoredPosition && value.z == localPosition.z) return;
    anchoredPosition = ap;
    localPosition.z = value.z;
    Changed(false);
}

// Pass true only when the size may differ; moves stop after Touch.
void RectTransform::Changed(bool dimensions) {
    Touch();
    if (!dimensions) return;
    Object().NotifyDimensionsChanged();
    if (GameObject* parent = Object().Parent()) parent->NotifyChildDimensionsChanged();
    // Children whose size follows this rectangle (anchors apart) change size too.
    for (GameObject* child : Object().Children()) {
        RectTransform* r = child->GetRectTransform();
        // A child whose anchors coincide on both axes keeps its size, so its branch is skipped.
        if (r && (r->anchorMin.x != r->anchorMax.x || r->anchorMin.y != r->anchorMax.y)) r->Changed(true);
    }
}

void RectTransform::SetAnchorMin(Vector2 value) {
    if (anchorMin == value) return;
    anchorMin = value;
    Changed(true);
}

void RectTransform::SetAnchorMax(Vector2 value) {
    if (anchorMax == value) return;
    anchorMax = value;
    Changed(true);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (anchorMin == min && anchorMax == max) return;
    anchorMin = min;
    anchorMax = max;
    Changed(true);
}

void RectTransform::SetPivot(Vector2 value) {
    if (pivot == value) return;
    pivot = value;
    // The size does not depend on the pivot, so no dimension change is reported.
    Changed(false);
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    if (anchoredPosition == value) return;
    anchoredPosition = value;
    Changed(false);
}

void RectTransform::SetSizeDelta(Vector2 value) {
    if (sizeDelta == value) return;
    sizeDelta = value;
    Changed(true);
}

Vector2 RectTransform::OffsetMin() const { return anchoredPosition - Vector2::Scale(sizeDelta, pivot); }

Vector2 RectTransform::OffsetMax() const {
    return anchoredPosition + Vector2::Scale(sizeDelta, Vector2::One() - pivot);
}

// Holds the opposite corner still: with pivot 0.5, delta 100 and position 0 the corners are -50
// and 50; a minimum of -30 gives delta 80 and position 10.
void RectTransform::SetOffsetMin(Vector2 value) {
    Vector2 max = OffsetMax();
    Vector2 sd = max - value;
    Vector2 ap = value + Vector2::Scale(pivot, sd);
    bool sized = sd != sizeDelta;
    if (!sized && ap == anchoredPosition) return;
    sizeDelta = sd;
    anchoredPosition = ap;
    Changed(sized);
}

void RectTransform::SetOffsetMax(Vector2 value) {
    Vector2 min = OffsetMin();
    Vector2 sd = value - min;
    Vector2 ap = min + Vector2::Scale(pivot, sd);
    bool sized = sd != sizeDelta;
    if (!sized && ap == anchoredPosition) return;
    sizeDelta = sd;
    anchoredPosition = ap;
    Changed(sized);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Rect pr = ParentRect();
    Vector2 sd = sizeDelta;
    if (axis == Axis::Horizontal) {
        // Takes off what the anchors already span: size 150 in a parent 200 wide with a span of
        // 0.5 leaves a delta of 50.
        sd.x = size - pr.width * (anchorMax.x - anchorMin.x);
    } else {
        sd.y = size - pr.height * (anchorMax.y - anchorMin.y);
    }
    SetSizeDelta(sd);
}

void RectTransform::SetSize(Vector2 size) {
    Rect pr = ParentRect();
    SetSizeDelta(size - Vector2::Scale(pr.Size(), anchorMax - anchorMin));
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // Margins shrink the size, so the delta is negative. Left 10 and right 30 give -40, and pivot
    // 0.5 then needs position -10 to keep the left margin at 10.
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {left + pivot.x * sizeDelta.x, bottom + pivot.y * sizeDelta.y};
    Changed(true);
}

void RectTransform::AnchorAt(Vector2 anchor, Vector2 size, Vector2 position, std::optional<Vector2> pivotPoint) {
    anchorMin = anchor;
    anchorMax = anchor;
    // Without a pivot the anchor serves as one, so anchor (1, 1) at position zero puts the two
    // upper-right corners together.
    pivot = pivotPoint.value_or(anchor);
    sizeDelta = size;
    anchoredPosition = position;
    Changed(true);
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    Rect r = GetRect();
    Affine m = WorldMatrix();
    return {m.Apply({r.XMin(), r.YMin(), 0}), m.Apply({r.XMin(), r.YMax(), 0}), m.Apply({r.XMax(), r.YMax(), 0}),
            m.Apply({r.XMax(), r.YMin(), 0})};
}

Rect RectTransform::WorldRect() const { return Rect::Bounds(WorldCorners()); }

bool RectTransform::ContainsWorldPoint(Vector2 world) const {
    // Testing in local space keeps rotated rectangles exact, where the bounds from WorldRect would
    // accept points outside them.
    Vector3 local = WorldMatrix().Inverse().Apply({world.x, world.y, 0});
    return GetRect().Contains(local.XY());
}

void RectTransform::SetDriven(Vector2 newAnchorMin, Vector2 newAnchorMax, Vector2 newPivot,
                              Vector2 newAnchoredPosition, Vector2 newSizeDelta, Vector3 newScale) {
    // Compared before the fields are overwritten; unchanged values report nothing, which matters
    // because a driver may run on every read.
    bool sized = newAnchorMin != anchorMin || newAnchorMax != anchorMax || newSizeDelta != sizeDelta;
    bool moved = newPivot != pivot || newAnchoredPosition != anchoredPosition;
    anchorMin = newAnchorMin;
    anchorMax = newAnchorMax;
    pivot = newPivot;
    anchoredPosition = newAnchoredPosition;
    sizeDelta = newSizeDelta;
    if (newScale != LocalScale()) SetLocalScale(newScale);
    if (sized || moved) Changed(sized);
}

}  // namespace Engine
