/*
 * Records press, hover and selection as flags from the pointer and focus handlers; Update turns
 * them, together with IsInteractable, into one tint for the target graphic each frame.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Engine {

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(Object());
}

void Selectable::OnPointerDown(PointerEventData& data) {
    if (data.button != PointerEventData::Button::Left) return;
    pointerDown = true;
}

void Selectable::OnPointerUp(PointerEventData& data) {
    if (data.button != PointerEventData::Button::Left) return;
    pointerDown = false;
}

void Selectable::OnPointerEnter(PointerEventData&) { pointerInside = true; }

void Selectable::OnPointerExit(PointerEventData&) { pointerInside = false; }

void Selectable::OnSelect() { hasSelection = true; }

void Selectable::OnDeselect() { hasSelection = false; }

void Selectable::OnDisable() {
    // Without this reset, a control disabled while held could look pressed when enabled again.
    pointerDown = false;
    pointerInside = false;
    hasSelection = false;
    if (transition == Transition::ColorTint && targetGraphic) targetGraphic->SetTint(Color::White());
}

void Selectable::Update() {
    // The tint follows state every frame, since enclosing groups change without telling their children.
    if (transition != Transition::ColorTint || !targetGraphic) return;
    Color tint = colors.normal;
    // The first match wins: disabled hides every other state, and pressed needs the pointer
    // inside. Sliding off a held control therefore shows selected or normal, and sliding back
    // shows pressed again.
    if (!IsInteractable()) {
        tint = colors.disabled;
    } else if (pointerDown && pointerInside) {
        tint = colors.pressed;
    } else if (pointerInside) {
        tint = colors.highlighted;
    } else if (hasSelection) {
        tint = colors.selected;
    }
    targetGraphic->SetTint(tint);
}

}  // namespace Engine
