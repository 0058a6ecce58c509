/*
 * Draws shapes straight into the target texture by turning a signed distance, negative inside the
 * shape, into pixel coverage. Most shapes hand Fill a bounding box and a distance function; Fill
 * samples it at pixel centres and passes colour and coverage to Blend, which composites over what
 * is already there. The vertical gradient runs its own loop of the same kind because its colour
 * changes per row. Nothing is queued, so later calls land on top of earlier ones, and Clear
 * replaces pixels without blending.
 */
#include "engine/media/Painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

namespace {

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// Projects the point onto the line through a and b and clamps the position to the segment, so
// points past an end measure to that end. Coinciding ends would divide by zero; t then stays 0 and
// the result is the distance to a.
float SegmentDistance(float px, float py, PaintPoint a, PaintPoint b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float len2 = dx * dx + dy * dy;
    float t = len2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / len2 : 0.f;
    t = std::clamp(t, 0.f, 1.f);
    return Length(px - (a.x + t * dx), py - (a.y + t * dy));
}

// Signed distance to a rounded box centred at (cx, cy) with half sizes hw, hh.
float RoundedBoxDistance(float px, float py, float cx, float cy, float hw, float hh, float radius) {
    // The box is shrunk by the radius, measured against, then grown back, which rounds the
    // corners. With hw = hh = 10 and radius 2, a point 11 right of the centre gives qx = 3, qy =
    // -8 and a distance of 3 + 0 - 2 = 1; the centre itself gives 0 - 8 - 2 = -10.
    const float qx = std::abs(px - cx) - (hw - radius);
    const float qy = std::abs(py - cy) - (hh - radius);
    return Length(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - radius;
}

// The subtraction happens in int, so b may be smaller than a; t must lie in 0..1 for the result to
// fit a byte.
uint8_t Mix(uint8_t a, uint8_t b, float t) { return static_cast<uint8_t>(std::lround(a + (b - a) * t)); }

}  // namespace

Color32 Painter::Shade(Color32 c, float f) {
    auto ch = [&](uint8_t v) {
        // Up to 1 the channel is scaled towards black, above 1 it moves towards white: 100 becomes
        // 50 at 0.5 and 178 at 1.5. From 2 upwards every channel is 255.
        float out = f <= 1 ? v * f : v + (255 - v) * (f - 1);
        return static_cast<uint8_t>(std::clamp(std::lround(out), 0L, 255L));
    };
    return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

// Coverage scales the source alpha, and the mixed colour is divided by the resulting alpha because
// the texture stores straight alpha. Opaque white at coverage 0.5 over a fully transparent pixel
// stays white with alpha 128. The early return for sa <= 0 also keeps oa above zero for that
// division.
void Painter::Blend(int x, int y, Color32 c, float coverage) {
    if (coverage <= 0 || x < 0 || y < 0 || x >= target.Width() || y >= target.Height()) return;
    const float sa = c.a / 255.f * std::min(coverage, 1.f);
    if (sa <= 0) return;
    const Color32 d = target.GetPixel(x, y);
    const float da = d.a / 255.f;
    const float oa = sa + da * (1 - sa);
    auto ch = [&](uint8_t s, uint8_t dst) {
        return static_cast<uint8_t>(std::clamp(std::lround((s * sa + dst * da * (1 - sa)) / oa), 0L, 255L));
    };
    target.SetPixel(x, y, {ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), static_cast<uint8_t>(std::lround(oa * 255))});
}

template <class Distance>
void Painter::Fill(float x0, float y0, float x1, float y1, Color32 color, Distance distance) {
    // One pixel of margin leaves room for the soft rim outside the shape, and clipping to the
    // target keeps the loops short for shapes partly off the picture.
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0 - 1)));
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0 - 1)));
    const int ix1 = std::min(target.Width() - 1, static_cast<int>(std::ceil(x1 + 1)));
    const int iy1 = std::min(target.Height() - 1, static_cast<int>(std::ceil(y1 + 1)));
    for (int y = iy0; y <= iy1; ++y) {
        for (int x = ix0; x <= ix1; ++x) {
            const float d = distance(x + 0.5f, y + 0.5f);  // negative inside
            // An edge running through the pixel centre gives half coverage; half a pixel inside is
            // full and half a pixel outside is none.
            Blend(x, y, color, std::clamp(0.5f - d, 0.f, 1.f));
        }
    }
}

void Painter::Clear(Color32 color) { target.Fill(color); }

void Painter::Rect(float x, float y, float w, float h, Color32 color) { RoundedRect(x, y, w, h, 0, color); }

void Painter::RoundedRect(float x, float y, float w, float h, float radius, Color32 color, float grow) {
    x -= grow;
    y -= grow;
    w += 2 * grow;
    h += 2 * grow;
    // The radius grows with the box so that a grown outline stays parallel to the original, and is
    // held to half the shorter side: a 10 x 4 box has at most radius 2.
    radius = std::clamp(radius + grow, 0.f, std::min(w, h) / 2);
    const float cx = x + w / 2;
    const float cy = y + h / 2;
    Fill(x, y, x + w, y + h, color,
         [&](float px, float py) { return RoundedBoxDistance(px, py, cx, cy, w / 2, h / 2, radius); });
}

void Painter::RoundedRectGradient(float x, float y, float w, float h, float radius, Color32 top, Color32 bottom) {
    radius = std::clamp(radius, 0.f, std::min(w, h) / 2);
    const float cx = x + w / 2;
    const float cy = y + h / 2;
    const int ix0 = std::max(0, static_cast<int>(std::floor(x - 1)));
    const int ix1 = std::min(target.Width() - 1, static_cast<int>(std::ceil(x + w + 1)));
    const int iy0 = std::max(0, static_cast<int>(std::floor(y - 1)));
    const int iy1 = std::min(target.Height() - 1, static_cast<int>(std::ceil(y + h + 1)));
    for (int row = iy0; row <= iy1; ++row) {
        // Measured at the row's centre; rim rows above and below the box clamp to the pure end
        // colours.
        const float t = h > 0 ? std::clamp((row + 0.5f - y) / h, 0.f, 1.f) : 0.f;
        const Color32 c{Mix(top.r, bottom.r, t), Mix(top.g, bottom.g, t), Mix(top.b, bottom.b, t),
                        Mix(top.a, bottom.a, t)};
        for (int col = ix0; col <= ix1; ++col) {
            const float d = RoundedBoxDistance(col + 0.5f, row + 0.5f, cx, cy, w / 2, h / 2, radius);
            Blend(col, row, c, std::clamp(0.5f - d, 0.f, 1.f));
        }
    }
}

void Painter::Circle(float cx, float cy, float r, Color32 color) {
    Fill(cx - r, cy - r, cx + r, cy + r, color, [&](float px, float py) { return Length(px - cx, py - cy) - r; });
}

void Painter::Ellipse(float cx, float cy, float rx, float ry, Color32 color) {
    // The distance below divides by both radii.
    if (rx <= 0 || ry <= 0) return;
    Fill(cx - rx, cy - ry, cx + rx, cy + ry, color, [&](float px, float py) {
        // A good approximation of the distance for moderate eccentricity.
        const float nx = (px - cx) / rx;
        const float ny = (py - cy) / ry;
        const float k = Length(nx, ny);
        const float grad = Length(nx / rx, ny / ry);
        // The value (k - 1) is divided by the gradient length of k, which is grad / k, to get
        // roughly pixels. For equal radii this is exactly the circle's distance. At the centre
        // grad is 0, so the smaller radius stands in as the depth.
        return grad > 0 ? (k - 1) * k / grad : -std::min(rx, ry);
    });
}

void Painter::Capsule(PaintPoint a, PaintPoint b, float thickness, Color32 color) {
    const float r = thickness / 2;
    Fill(std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r, color,
         [&](float px, float py) { return SegmentDistance(px, py, a, b) - r; });
}

void Painter::Arc(float cx, float cy, float r, float thickness, float from, float to, Color32 color) {
    const float half = thickness / 2;
    const PaintPoint start{cx + r * std::cos(from), cy + r * std::sin(from)};
    const PaintPoint end{cx + r * std::cos(to), cy + r * std::sin(to)};
    const float span = to - from;
    Fill(cx - r - half, cy - r - half, cx + r + half, cy + r + half, color, [&](float px, float py) {
        float angle = std::atan2(py - cy, px - cx) - from;
        const float turn = 2 * std::numbers::pi_v<float>;
        // atan2 minus `from` may be negative or beyond a turn, and fmod keeps the sign, hence the
        // second pass: -90 degrees becomes 270. The angle is then comparable with span, which must
        // not be negative, or only the two end caps are drawn.
        angle = std::fmod(std::fmod(angle, turn) + turn, turn);
        if (angle <= span) return std::abs(Length(px - cx, py - cy) - r) - half;
        // Outside the sweep the nearest end point counts, which gives the arc round ends.
        return std::min(Length(px - start.x, py - start.y), Length(px - end.x, py - end.y)) - half;
    });
}

void Painter::Ring(float cx, float cy, float r, float thickness, Color32 color) {
    const float half = thickness / 2;
    Fill(cx - r - half, cy - r - half, cx + r + half, cy + r + half, color,
         [&](float px, float py) { return std::abs(Length(px - cx, py - cy) - r) - half; });
}

void Painter::Polygon(const std::vector<PaintPoint>& points, Color32 color, float grow) {
    if (points.size() < 3) return;
    float x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
    for (const auto& p : points) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    Fill(x0 - grow, y0 - grow, x1 + grow, y1 + grow, color, [&](float px, float py) {
        float best = 1e30f;
        int winding = 0;
        // j starts at the last point, so the closing edge is included and the caller need not
        // repeat the first point.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const PaintPoint a = points[j];
            const PaintPoint b = points[i];
            best = std::min(best, SegmentDistance(px, py, a, b));
            const float cross = (b.x - a.x) * (py - a.y) - (px - a.x) * (b.y - a.y);
            // An upward or downward crossing includes its lower y and excludes its upper one, so a
            // vertex shared by two edges is not counted twice. The sign of cross limits the count
            // to edges on one side of the point.
            if (a.y <= py) {
                if (b.y > py && cross > 0) ++winding;
            } else if (b.y <= py && cross < 0) {
                --winding;
            }
        }
        return (winding != 0 ? -best : best) - grow;
    });
}

}  // namespace Engine
