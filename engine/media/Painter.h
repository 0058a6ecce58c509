#pragma once
#include <vector>

#include "engine/media/Texture.h"

namespace Engine {

// A point in a texture's pixels (y down, like the texture rows).
struct PaintPoint {
    float x = 0;
    float y = 0;
};

// Anti-aliased drawing of simple shapes into a texture, for the pictures the app draws itself. Every shape
// is described by its distance field, so edges get a one-pixel soft rim at any size; colours blend "over"
// with straight alpha. `grow` widens a shape by that many pixels on every side (outlines are the same shape
// grown, drawn first in a darker colour).
class Painter {
public:
    explicit Painter(Texture& target) : target(target) {}

    void Clear(Color32 color = {});
    void Rect(float x, float y, float w, float h, Color32 color);
    void RoundedRect(float x, float y, float w, float h, float radius, Color32 color, float grow = 0);
    // The same with a colour going from `top` to `bottom`.
    void RoundedRectGradient(float x, float y, float w, float h, float radius, Color32 top, Color32 bottom);
    void Circle(float cx, float cy, float r, Color32 color);
    void Ellipse(float cx, float cy, float rx, float ry, Color32 color);
    // A line with round ends of the given thickness.
    void Capsule(PaintPoint a, PaintPoint b, float thickness, Color32 color);
    // A ring from angle `from` to `to` (radians, 0 pointing right, growing clockwise on screen), thick lines.
    void Arc(float cx, float cy, float r, float thickness, float from, float to, Color32 color);
    void Ring(float cx, float cy, float r, float thickness, Color32 color);
    // Any simple polygon (non-zero winding).
    void Polygon(const std::vector<PaintPoint>& points, Color32 color, float grow = 0);

    static Color32 Shade(Color32 c, float factor);  // factor < 1 darker, > 1 lighter
    static Color32 WithAlpha(Color32 c, uint8_t alpha) { return {c.r, c.g, c.b, alpha}; }

private:
    template <class Distance>
    void Fill(float x0, float y0, float x1, float y1, Color32 color, Distance distance);
    void Blend(int x, int y, Color32 color, float coverage);

    Texture& target;
};

}  // namespace Engine
