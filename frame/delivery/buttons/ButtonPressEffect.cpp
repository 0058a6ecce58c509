/*
 * Turns pointer events into paired PressDown and Release calls, which the derived effects
 * implement. The handlers check isDown first, so content is not sunk or raised twice in a row. A
 * press that began here is remembered apart from isDown, which lets a finger slide off and come
 * back.
 */
#include "frame/delivery/buttons/ButtonPressEffect.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/EventSystem.h"

namespace Korvane::Delivery {

std::vector<ButtonPressEffect::Moved> ButtonPressEffect::ActiveDescendants() const {
    std::vector<Moved> out;
    for (auto* rect : Object().GetComponentsInChildren<Engine::RectTransform>()) {
        // The object's own rectangle would carry the whole button along with its content.
        if (&rect->Object() == &Object()) continue;
        // The watch lets a release skip a rectangle destroyed while the button was held.
        out.push_back({rect, rect->Watch()});
    }
    return out;
}

void ButtonPressEffect::Down() {
    PressDown();
    isDown = true;
}

void ButtonPressEffect::Up() {
    Release();
    isDown = false;
}

void ButtonPressEffect::OnDisable() {
    if (isDown) Up();
    wasStartOnThisButton = false;
}

void ButtonPressEffect::OnPointerDown(Engine::PointerEventData&) {
    if (isDown || Engine::PointerInput::TouchCount() > 1) return;
    Down();
    wasStartOnThisButton = true;
}

void ButtonPressEffect::OnPointerUp(Engine::PointerEventData&) {
    // Not down: the finger left first; it may still come back while held.
    if (!isDown || !ReleaseAllowed()) return;
    Up();
    wasStartOnThisButton = false;
}

void ButtonPressEffect::OnPointerEnter(Engine::PointerEventData&) {
    if (isDown || Engine::PointerInput::TouchCount() > 1 || !Engine::PointerInput::PrimaryPointerHeld() ||
        !wasStartOnThisButton) {
        return;
    }
    Down();
}

void ButtonPressEffect::OnPointerExit(Engine::PointerEventData&) {
    // wasStartOnThisButton stays set here, so OnPointerEnter can press again.
    if (!isDown || Engine::PointerInput::TouchCount() > 1) return;
    Up();
}

}  // namespace Korvane::Delivery
