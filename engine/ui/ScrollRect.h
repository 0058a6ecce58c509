#pragma once
#include "engine/core/Subject.h"
#include "engine/scene/Rect.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine {

class RectTransform;

// A scroll view: dragging moves its content rectangle inside the viewport (its own rectangle unless set)
// along the axes it scrolls; released, the content glides on and slows down (inertia), and content pulled
// past its edges springs back (Elastic) or cannot go past them (Clamped). The normalised position is 0..1
// per axis: x 0 shows the left edge, y 0 the bottom and 1 the top. OnValueChanged reports it whenever the
// content moves. The content should be a child of the viewport. The drag handlers are virtual so that
// nested scroll views can hand a drag to their parent.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* Content() const { return content; }
    void SetContent(RectTransform* value) { content = value; }
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* value) { viewport = value; }
    bool Horizontal() const { return horizontal; }
    void SetHorizontal(bool value) { horizontal = value; }
    bool Vertical() const { return vertical; }
    void SetVertical(bool value) { vertical = value; }
    MovementType Movement() const { return movement; }
    void SetMovement(MovementType value) { movement = value; }
    float Elasticity() const { return elasticity; }
    void SetElasticity(float value) { elasticity = value; }
    bool Inertia() const { return inertia; }
    void SetInertia(bool value) { inertia = value; }
    // The share of its speed the content keeps after one second.
    float DecelerationRate() const { return deceleration; }
    void SetDecelerationRate(float value) { deceleration = value; }

    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float value);
    void SetVerticalNormalizedPosition(float value);
    Vector2 Velocity() const { return velocity; }
    void StopMovement() { velocity = {}; }
    bool IsDragging() const { return dragging; }
    const Observable<Vector2>& OnValueChanged() const { return onValueChanged; }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

protected:
    void Update() override;
    void OnDisable() override;

private:
    Rect ContentBounds() const;  // in the viewport's space
    Vector2 Offset(Vector2 delta) const;
    void SetContentPosition(Vector2 position);
    void SetNormalized(int axis, float value);
    Vector2 LocalPoint(Vector2 screen) const;

    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;
    bool horizontal = true;
    bool vertical = true;
    MovementType movement = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float deceleration = 0.135f;

    bool dragging = false;
    Vector2 pointerStart;
    Vector2 contentStart;
    Vector2 previousPosition;
    Vector2 velocity;
    Subject<Vector2> onValueChanged;
};

}  // namespace Engine
