#pragma once
#include <cstdint>

#include "engine/scene/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/ui/UiRoles.h"

namespace Engine {

class Canvas;
class RectTransform;

// Something drawn in a canvas over its layout rectangle: a colour (tint), whether it is a touch target, and
// a redraw mark that the renderer reads and clears. Changing what a graphic shows marks it.
class Graphic : public Component {
public:
    uint32_t RoleFlags() const override { return UiRoles::Graphic; }
    Color GetColor() const { return color; }
    void SetColor(Color value);
    void SetAlpha(float alpha) { SetColor(color.WithAlpha(alpha)); }
    // A second colour that widgets' state transitions (pressed, disabled) multiply in, so they never fight
    // with code that sets the colour. The renderer draws DrawColor().
    Color Tint() const { return tint; }
    void SetTint(Color value);
    Color DrawColor() const { return color * tint; }
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }

    void MarkForRedraw() {
        redraw = true;
        version = NextVersion();
    }
    bool NeedsRedraw() const { return redraw; }
    void ClearRedraw() { redraw = false; }
    // Changes with every change of what is drawn, for renderer caches. Versions are unique for the run, so a
    // cache keyed by a graphic's address never takes a new graphic made at an old one's address for the old one.
    uint64_t Version() const { return version; }

    // The nearest canvas up the hierarchy (enabled or not); none outside a canvas.
    Canvas* GetCanvas() const;
    // Whether a screen point touches this graphic (its rectangle, by default).
    virtual bool HitTest(Vector2 screenPoint) const;
    // The size it would like in a layout (its content's natural size); 0 when it has none.
    virtual Vector2 PreferredSize() const { return {}; }
    // Resizes the rectangle to the content's natural size.
    virtual void SetNativeSize() {}

protected:
    void OnEnable() override { MarkForRedraw(); }
    void OnDisable() override { MarkForRedraw(); }
    void OnRectTransformDimensionsChange() override { MarkForRedraw(); }

private:
    static uint64_t NextVersion();

    Color color = Color::White();
    Color tint = Color::White();
    bool raycastTarget = true;
    bool redraw = true;
    uint64_t version = NextVersion();
};

}  // namespace Engine
