/*
 * Scrolls a content rectangle by changing its anchored position. Drag handlers note where pointer
 * and content started and derive each new position from that; Update measures velocity during the
 * drag and afterwards glides or springs with it. Both use Offset to learn how far the content lies
 * outside its limits. SetContentPosition and SetNormalized do the writing and publish the new
 * normalised position. ContentBounds and SetContentPosition need a content, so their callers check
 * for null first.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/MainLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

namespace Engine {
namespace {
float Get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
void Set(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

// How far content pulled `overStretch` past its edge appears to move: less and less the further it goes.
float Rubber(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    float sign = overStretch < 0 ? -1.0f : 1.0f;
    // The result stays below viewSize however far the pull: 100 past the edge of a 550 view gives
    // (1 - 1 / 1.1) * 550, which is 50.
    return (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize * sign;
}

// A critically damped spring towards target; velocity is carried between calls.
float Spring(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    // Approximates e to the power of -x, so a long frame brings the value close to the target
    // instead of making it unstable.
    float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float result = target + (change + temp) * exp;
    // The two tests agree when the result has passed the target, from either side; it then stops
    // there, so the spring does not swing.
    if ((target - current > 0) == (result > target)) {
        result = target;
        velocity = 0;
    }
    return result;
}
}  // namespace

RectTransform* ScrollRect::Viewport() const { return viewport ? viewport : GetRectTransform(); }

// Going through world space takes in the content's scale and rotation; the result is the
// axis-aligned box around its corners, comparable with the viewport's own rectangle.
Rect ScrollRect::ContentBounds() const {
    RectTransform* view = Viewport();
    auto corners = content->WorldCorners();
    Affine toView = view->WorldMatrix().Inverse();
    for (auto& c : corners) c = toView.Apply(c);
    return Rect::Bounds(corners);
}

// Returns the correction that brings the content back within its limits after a move by delta,
// zero on an axis that does not scroll.
Vector2 ScrollRect::Offset(Vector2 delta) const {
    Vector2 offset{};
    if (!content || movement == MovementType::Unrestricted) return offset;
    Rect view = Viewport()->GetRect();
    Rect bounds = ContentBounds();
    Vector2 pivot = content->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) continue;
        float min = Get(bounds.Min(), axis) + Get(delta, axis);
        float max = Get(bounds.Max(), axis) + Get(delta, axis);
        float viewMin = Get(view.Min(), axis);
        float viewMax = Get(view.Max(), axis);
        // Small content is padded to the view's size by its pivot. View 0 to 100, content 10 to
        // 50, pivot 0.5: the padded range is -20 to 80, so the offset is 20 and the content rests
        // centred at 30 to 70.
        float excess = (viewMax - viewMin) - (max - min);
        if (excess > 0) {  // content smaller than the view: it rests where its pivot puts it
            min -= excess * Get(pivot, axis);
            max += excess * (1 - Get(pivot, axis));
        }
        if (min > viewMin) {
            Set(offset, axis, viewMin - min);
        } else if (max < viewMax) {
            Set(offset, axis, viewMax - max);
        }
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 position) {
    Vector2 current = content->AnchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position == current) return;
    content->SetAnchoredPosition(position);
    onValueChanged.OnNext(NormalizedPosition());
}

Vector2 ScrollRect::NormalizedPosition() const {
    if (!content) return {};
    Rect view = Viewport()->GetRect();
    Rect bounds = ContentBounds();
    Vector2 out;
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = Get(bounds.Size(), axis) - Get(view.Size(), axis);
        // View 0 to 100 over content -50 to 250 hides 200, giving 50 / 200 = 0.25. Overstretched
        // content gives values outside 0 to 1.
        float value = hidden > 0 ? (Get(view.Min(), axis) - Get(bounds.Min(), axis)) / hidden
                                 : (Get(view.Min(), axis) > Get(bounds.Min(), axis) ? 1.0f : 0.0f);
        Set(out, axis, value);
    }
    return out;
}

void ScrollRect::SetNormalized(int axis, float value) {
    if (!content) return;
    Rect view = Viewport()->GetRect();
    Rect bounds = ContentBounds();
    float hidden = Get(bounds.Size(), axis) - Get(view.Size(), axis);
    float desiredMin = Get(view.Min(), axis) - value * hidden;
    float delta = desiredMin - Get(bounds.Min(), axis);
    if (std::fabs(delta) < 0.001f) return;
    Vector2 position = content->AnchoredPosition();
    Set(position, axis, Get(position, axis) + delta);
    // Written directly, because SetContentPosition would ignore an axis closed to dragging.
    // Velocity is cleared so that a glide does not carry the content away again.
    content->SetAnchoredPosition(position);
    velocity = {};
    onValueChanged.OnNext(NormalizedPosition());
}

// A change on both axes notifies twice, the first time before y has moved.
void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalized(0, value.x);
    SetNormalized(1, value.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalized(0, value); }

void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalized(1, value); }

Vector2 ScrollRect::LocalPoint(Vector2 screen) const {
    return Viewport()->InverseTransformPoint({screen.x, screen.y, 0}).XY();
}

// A press halts a glide even when no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!IsActiveAndEnabled() || !content || data.button != PointerEventData::Button::Left) return;
    // From where the finger went down, so the content stays under it.
    pointerStart = LocalPoint(data.pressPosition);
    contentStart = content->AnchoredPosition();
    previousPosition = contentStart;
    dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!dragging || !content || !IsActiveAndEnabled()) return;
    // Computed from the start of the drag, not the last event, so the rubber effect does not build
    // up.
    Vector2 position = contentStart + (LocalPoint(data.position) - pointerStart);
    Vector2 offset = Offset(position - content->AnchoredPosition());
    position += offset;
    if (movement == MovementType::Elastic) {
        Vector2 viewSize = Viewport()->GetRect().Size();
        // The offset has put the content on the edge; Elastic gives part of the pull back. In a
        // 550 view, 100 past the edge shows as 50.
        if (offset.x != 0) position.x -= Rubber(offset.x, viewSize.x);
        if (offset.y != 0) position.y -= Rubber(offset.y, viewSize.y);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
    if (data.button != PointerEventData::Button::Left) return;
    // Velocity is kept, as the glide in Update starts from it.
    dragging = false;
}

void ScrollRect::OnDisable() {
    dragging = false;
    velocity = {};
}

void ScrollRect::Update() {
    if (!content) return;
    auto* loop = MainLoop::CurrentOrNull();
    // Unscaled time keeps scrolling independent of the game's time scale. Without a loop dt is 0,
    // and the return below also guards the division by dt.
    float dt = loop ? static_cast<float>(loop->GetTime().UnscaledDeltaTime()) : 0;
    if (dt <= 0) return;
    Vector2 position = content->AnchoredPosition();
    if (dragging) {
        if (inertia) {
            Vector2 now = (position - previousPosition) / dt;
            // Blending smooths jitter: a 0.02 s frame takes in 20% of the new speed. Holding still
            // lets the velocity fade before release.
            velocity = Vector2::Lerp(velocity, now, std::min(1.0f, dt * 10));
        }
        previousPosition = position;
        return;
    }
    Vector2 offset = Offset({});
    if (offset == Vector2{} && velocity == Vector2{}) return;
    for (int axis = 0; axis < 2; ++axis) {
        float v = Get(velocity, axis);
        float p = Get(position, axis);
        if (movement == MovementType::Elastic && std::fabs(Get(offset, axis)) < 0.01f && Get(offset, axis) != 0) {
            p += Get(offset, axis);  // close enough: settle on the edge
            v = 0;
        } else if (movement == MovementType::Elastic && Get(offset, axis) != 0) {
            p = Spring(p, p + Get(offset, axis), v, elasticity, dt);
        } else if (inertia) {
            // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, half
            // a second keeps about 37% of the speed.
            v *= std::pow(deceleration, dt);
            if (std::fabs(v) < 1) v = 0;
            p += v * dt;
        } else {
            v = 0;
        }
        Set(velocity, axis, v);
        Set(position, axis, p);
    }
    if (movement == MovementType::Clamped) position += Offset(position - content->AnchoredPosition());
    previousPosition = position;
    SetContentPosition(position);
}

}  // namespace Engine
