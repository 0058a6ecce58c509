/*
 * Does colour arithmetic on four float channels, alpha included. Results are not clamped, so a sum
 * may pass 1 and a difference may fall below 0; ToByte is the step that brings a channel back into
 * range.
 */
#pragma once
#include <algorithm>
#include <cstdint>

namespace Engine {

// A colour as RGBA floats 0..1, straight alpha.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1) : r(r), g(g), b(b), a(a) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Magenta() { return {1, 0, 1, 1}; }
    static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // t is not clamped: 0 gives x, 1 gives y, and a channel going from 0.2 to 0.6 reaches 0.8 at t
    // = 1.5.
    static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    // Channel-wise product (tinting).
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    friend constexpr bool operator==(Color, Color) = default;

    // 0..255 per channel, rounded and clamped.
    static constexpr uint8_t ToByte(float v) {
        // Adding 0.5 makes the truncating cast round: 0.5 becomes 128, and 1 becomes 255.5, still
        // 255. Clamping first keeps the cast within a byte.
        float c = std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f;
        return static_cast<uint8_t>(c);
    }
};

}  // namespace Engine
