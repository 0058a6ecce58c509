#pragma once
#include "engine/scene/Vector2.h"

namespace Engine {

// An axis-aligned rectangle: x, y is the lower-left corner (y up), width and height may be 0.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    static constexpr Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }

    // Edges included, so a point on the border of a widget hits it.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x <= XMax() && p.y >= y && p.y <= YMax(); }
    constexpr bool Overlaps(const Rect& o) const {
        return o.XMax() > x && o.x < XMax() && o.YMax() > y && o.y < YMax();
    }
    // The common part; empty (zero size) when they do not overlap.
    static constexpr Rect Intersect(const Rect& a, const Rect& b) {
        float x0 = a.x > b.x ? a.x : b.x;
        float y0 = a.y > b.y ? a.y : b.y;
        float x1 = a.XMax() < b.XMax() ? a.XMax() : b.XMax();
        float y1 = a.YMax() < b.YMax() ? a.YMax() : b.YMax();
        if (x1 < x0) x1 = x0;
        if (y1 < y0) y1 = y0;
        return MinMax(x0, y0, x1, y1);
    }
    // The smallest rectangle holding every point (empty at the origin for none).
    template <class Points>
    static constexpr Rect Bounds(const Points& points) {
        bool first = true;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        for (const auto& p : points) {
            if (first || p.x < x0) x0 = p.x;
            if (first || p.y < y0) y0 = p.y;
            if (first || p.x > x1) x1 = p.x;
            if (first || p.y > y1) y1 = p.y;
            first = false;
        }
        return MinMax(x0, y0, x1, y1);
    }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace Engine
