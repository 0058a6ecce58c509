#pragma once
#include <array>
#include <optional>

#include "engine/scene/Rect.h"
#include "engine/scene/Transform.h"

namespace Engine {

// A layout rectangle: placed inside its parent's rectangle by anchors (fractions of the parent's size), a
// pivot (fraction of its own size), an anchored position (pivot relative to the anchors' reference point)
// and a size delta (its size minus the anchors' span). offsetMin/offsetMax are its lower-left and
// upper-right corners relative to the lower-left and upper-right anchors. The local position's x and y
// follow from these; its z is kept as set.
// A rectangle without a rectangle parent sits in a zero-size parent rectangle at its parent's origin, unless
// a driver (a canvas) sets it: the driver is asked before each geometry read.
class RectTransform final : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    class Driver {
    public:
        virtual ~Driver() = default;
        // Brings the driven rectangle up to date (it calls SetDriven); must be cheap when nothing changed.
        virtual void DriveRect(RectTransform& rect) = 0;
    };

    Vector2 AnchorMin() const { return anchorMin; }
    Vector2 AnchorMax() const { return anchorMax; }
    Vector2 Pivot() const { return pivot; }
    Vector2 AnchoredPosition() const { return anchoredPosition; }
    Vector2 SizeDelta() const { return sizeDelta; }
    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 value);  // keeps the anchored position, so the rectangle moves
    void SetAnchoredPosition(Vector2 value);
    void SetSizeDelta(Vector2 value);

    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);

    // The rectangle in its own space: the pivot is the origin.
    Rect GetRect() const;
    Vector2 Size() const { return GetRect().Size(); }
    float Width() const { return GetRect().width; }
    float Height() const { return GetRect().height; }
    // Sets the size along one axis without moving the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetSize(Vector2 size);

    // Convenience for scene data: stretch over the whole parent with optional margins, or anchor at one point.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    void AnchorAt(Vector2 anchor, Vector2 size, Vector2 position = {}, std::optional<Vector2> pivot = {});

    Vector3 LocalPosition() const override;
    void SetLocalPosition(Vector3 value) override;

    // Corners in world space: lower-left, upper-left, upper-right, lower-right.
    std::array<Vector3, 4> WorldCorners() const;
    // The axis-aligned bounds of the world corners.
    Rect WorldRect() const;
    // Whether a world point lies inside the rectangle (its rotation and scale taken into account).
    bool ContainsWorldPoint(Vector2 world) const;

    void SetDriver(Driver* value) { driver = value; }
    Driver* GetDriver() const { return driver; }
    // For drivers: sets everything at once with no notification loop.
    void SetDriven(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition,
                   Vector2 sizeDelta, Vector3 localScale);

private:
    Rect ParentRect() const;
    void Drive() const;
    void Changed(bool dimensions);

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100, 100};
    Driver* driver = nullptr;
};

}  // namespace Engine
