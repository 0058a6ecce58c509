/*
 * Left clicks go through Press, which ignores them while the button is not interactable.
 */
#include "engine/ui/Button.h"

namespace Engine {

void Button::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerEventData::Button::Left) return;
    Press();
}

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.OnNext(Unit{});
}

}  // namespace Engine
