/*
 * Rounds and picks numbers, stacks panels, and tests or corrects where a panel lies on the screen.
 * The tests that take a camera first project world points to pixels and then compare them with the
 * current screen size. PlaceTooltipOnScreen has no camera and compares the panel's world corners
 * with pixels directly, so it needs a canvas whose world units are screen pixels.
 */
#include "frame/entity/SarvikExtensions.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/TaggedLog.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "frame/entity/ExtensionMethods.h"

namespace Korvane::Entity {
namespace {

constexpr Engine::TaggedLog ClassLog{"SarvikExtensions"};

bool StrictlyOnScreen(Engine::Vector3 p) {
    return p.x > 0 && p.x < static_cast<float>(Engine::Screen::Width()) && p.y > 0 &&
           p.y < static_cast<float>(Engine::Screen::Height());
}

// snprintf cuts the text at 63 characters, so very large values are shortened instead of
// overrunning the buffer.
std::string Text(Engine::Vector2 v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", v.x, v.y);
    return buf;
}

}  // namespace

// The floor goes towards minus infinity, not towards zero: -2.31 at precision 1 becomes
// floor(-23.1) / 10 = -2.4.
double SarvikExtensions::RoundDown(double figure, int precision) {
    double scale = std::pow(10.0, precision);
    return std::floor(scale * figure) / scale;
}

// A negative precision rounds to tens, hundreds and so on: 1234 at -2 is ceil(12.34) / 0.01, about
// 1300.
double SarvikExtensions::RoundUp(double figure, int precision) {
    double scale = std::pow(10.0, precision);
    return std::ceil(scale * figure) / scale;
}

float SarvikExtensions::ClosestTo(const std::vector<float>& collection, float target) {
    float best = std::numeric_limits<float>::max();
    float result = std::numeric_limits<float>::max();
    for (float element : collection) {
        // Only the distance uses the cut value; the result keeps its fraction. For 2.9 and 3.2
        // with target 3 the distances are 1 and 0, so 3.2 is returned.
        float d = std::fabs(std::trunc(element) - target);
        if (d < best) {
            best = d;
            result = element;
        }
    }
    return result;
}

float SarvikExtensions::Remap(float value, float from1, float to1, float from2, float to2) {
    return ExtensionMethods::Remap(value, from1, to1, from2, to2);
}

void SarvikExtensions::SetAlpha(Engine::Graphic& image, float alpha) { image.SetAlpha(alpha); }

void SarvikExtensions::ScaleToFitVerticalContent(Engine::RectTransform& layout,
                                                 const std::vector<Engine::RectTransform*>& entries, float spacing) {
    float total = 0;
    for (const auto* entry : entries) {
        // The last entry adds its spacing too, so heights 40 and 60 with spacing 10 give 120, not
        // 110. Null entries take no room here and are skipped again below, which keeps the total
        // and the positions in step.
        if (entry) total += entry->SizeDelta().y + spacing;
    }
    layout.SetSizeDelta({layout.SizeDelta().x, total});
    float offset = 0;
    for (auto* entry : entries) {
        if (!entry) continue;
        float height = entry->SizeDelta().y;
        // The parent is set before the position, because a local position is measured from the
        // parent.
        entry->Object().SetParent(&layout.Object());
        // Half the height is added because the position is that of the pivot, taken to be at the
        // entry's centre. Heights 40 and 60 with spacing 10 give y = 20 and y = 80.
        entry->SetLocalPosition({0, offset + height / 2, 0});
        offset += height + spacing;
    }
}

bool SarvikExtensions::IsPointOnScreen(const Engine::Camera& camera, Engine::Vector3 worldPosition) {
    return StrictlyOnScreen(camera.WorldToScreenPoint(worldPosition));
}

void SarvikExtensions::PlaceTooltipOnScreen(Engine::RectTransform& window) {
    float width = static_cast<float>(Engine::Screen::Width());
    float height = static_cast<float>(Engine::Screen::Height());
    Engine::Rect safe(30, 30, width - 60, height - 60);
    // The safe area holds its lower and left borders, not its upper and right ones.
    auto outside = [&](Engine::Vector3 p) {
        return !(p.x >= safe.XMin() && p.x < safe.XMax() && p.y >= safe.YMin() && p.y < safe.YMax());
    };
    auto corners = window.WorldCorners();  // bottom-left, top-left, top-right, bottom-right
    bool bl = outside(corners[0]), tl = outside(corners[1]), tr = outside(corners[2]), br = outside(corners[3]);
    if (!bl && !tl && !tr && !br) return;
    // An edge counts as out when both of its corners are. An upright panel past the left border
    // sets only left; one past the top left corner of the safe area has three corners out and sets
    // both left and top.
    bool left = bl && tl, top = tl && tr, right = br && tr, bottom = br && bl;
    // With all four corners out, every edge would be set. Dropping left and top leaves the right
    // and bottom branches to place the panel.
    if (bl && tl && tr && br) left = top = false;
    auto rect = window.GetRect();
    Engine::Vector3 position = window.Position();
    // On a screen 1080 high the safe area ends at 1050, so a panel 200 high gets y = 1050 - 60 -
    // 100 = 890 and its upper edge lies at 990. The half size assumes a centred pivot and an
    // unscaled panel.
    if (top) position.y = safe.YMax() - 60 - rect.height / 2;
    if (right) position.x = safe.XMax() - 60 - rect.width / 2;
    if (bottom) position.y = safe.YMin() + 60 + rect.height / 2;
    if (left) position.x = safe.XMin() + 60 + rect.width / 2;
    window.SetPosition(position);
}

bool SarvikExtensions::IsRectOnScreen(const Engine::RectTransform& window, const Engine::Camera& camera) {
    float width = static_cast<float>(Engine::Screen::Width());
    float height = static_cast<float>(Engine::Screen::Height());
    for (const auto& corner : window.WorldCorners()) {
        auto p = camera.WorldToScreenPoint(corner);
        // Borders pass here, unlike in StrictlyOnScreen, so a panel that fills the screen exactly
        // still counts as on it.
        if (p.x < 0 || p.x > width || p.y < 0 || p.y > height) return false;
    }
    return true;
}

bool SarvikExtensions::IsRectPartiallyOnScreen(const Engine::RectTransform& window, const Engine::Camera& camera) {
    auto corners = window.WorldCorners();
    for (const auto& corner : corners) {
        if (StrictlyOnScreen(camera.WorldToScreenPoint(corner))) return true;
    }
    // Half the bottom edge and half the left edge lead from the bottom-left corner to the middle,
    // which holds for an upright panel. This point catches a panel larger than the screen, whose
    // corners are all outside while its middle is visible.
    Engine::Vector3 centre(corners[0].x + (corners[3].x - corners[0].x) / 2,
                           corners[0].y + (corners[1].y - corners[0].y) / 2, 0);
    return StrictlyOnScreen(camera.WorldToScreenPoint(centre));
}

void SarvikExtensions::ScrollToTop(Engine::ScrollRect& scrollView) { scrollView.SetVerticalNormalizedPosition(1); }

void SarvikExtensions::ScrollToBot(Engine::ScrollRect& scrollView) { scrollView.SetVerticalNormalizedPosition(0); }

void SarvikExtensions::SetInteraction(Engine::CanvasGroup& group, bool state) {
    group.SetBlocksRaycasts(state);
    group.SetInteractable(state);
}

void SarvikExtensions::DebugLogRectInfo(const Engine::RectTransform& rect) {
    ClassLog.Info("AnchoredPos: " + Text(rect.AnchoredPosition()) + "\nAnchoredMin: " + Text(rect.AnchorMin()) +
                  "\nAnchoredMax: " + Text(rect.AnchorMax()) + "\nSizeDelta: " + Text(rect.SizeDelta()) +
                  "\nOffsetMin: " + Text(rect.OffsetMin()) + "\nOffsetMax: " + Text(rect.OffsetMax()) + "\n");
}

}  // namespace Korvane::Entity
