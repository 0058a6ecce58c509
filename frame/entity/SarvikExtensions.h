#pragma once
#include <vector>

#include "engine/scene/Color.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"
#include "frame/entity/Vector2Serialized.h"

namespace Engine {
class Camera;
class CanvasGroup;
class Graphic;
class RectTransform;
class ScrollRect;
}  // namespace Engine

namespace Korvane::Entity {

// Numeric and layout helpers. Screen tests use the screen's size in pixels.
class SarvikExtensions {
public:
    // An upper bound only: `limit` when `value` is greater, else `value`.
    static float Cap(float value, float limit) { return value > limit ? limit : value; }
    static int Cap(int value, int limit) { return value > limit ? limit : value; }
    // floor / ceiling of figure x 10^precision, divided again.
    static double RoundDown(double figure, int precision);
    static double RoundUp(double figure, int precision);
    // The element whose whole part (cut towards zero) is nearest to target; the first of equals wins; the
    // largest finite float for an empty collection.
    static float ClosestTo(const std::vector<float>& collection, float target);
    // Linear, not clamped.
    static float Remap(float value, float from1, float to1, float from2, float to2);

    static void SetAlpha(Engine::Graphic& image, float alpha);
    static Engine::Color ChangeAlpha(Engine::Color color, float alpha) { return color.WithAlpha(alpha); }

    // Stacks the entries upwards from the layout's origin with `spacing` after each, and gives the layout
    // the total height (its width stays).
    static void ScaleToFitVerticalContent(Engine::RectTransform& layout, const std::vector<Engine::RectTransform*>& entries,
                                          float spacing);
    // Strictly inside the screen.
    static bool IsPointOnScreen(const Engine::Camera& camera, Engine::Vector3 worldPosition);
    // Moves a panel whose edges leave the screen's 30-pixel safe margin back 60 pixels inside it.
    static void PlaceTooltipOnScreen(Engine::RectTransform& window);
    // Every corner on the screen, borders included.
    static bool IsRectOnScreen(const Engine::RectTransform& window, const Engine::Camera& camera);
    // One corner strictly inside the screen, else the centre.
    static bool IsRectPartiallyOnScreen(const Engine::RectTransform& window, const Engine::Camera& camera);
    // The scroll view's vertical normalised position: 1 is the top, 0 the bottom.
    static void ScrollToTop(Engine::ScrollRect& scrollView);
    static void ScrollToBot(Engine::ScrollRect& scrollView);
    // The opacity group's touch blocking and interactable flags together.
    static void SetInteraction(Engine::CanvasGroup& group, bool state);
    static void DebugLogRectInfo(const Engine::RectTransform& rect);
    static Vector2Serialized Serialized(Engine::Vector2 v) { return {v.x, v.y}; }
};

}  // namespace Korvane::Entity
