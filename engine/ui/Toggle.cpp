/*
 * Keeps an on/off state and mirrors it in the checkmark; clicks go through SetIsOn(), which
 * ignores an unchanged value.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace Engine {

void Toggle::Awake() { ShowState(); }

void Toggle::SetCheckmark(Graphic* graphic) {
    checkmark = graphic;
    ShowState();
}

void Toggle::ShowState() {
    if (checkmark) checkmark->SetEnabled(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    ShowState();
}

void Toggle::SetIsOn(bool value) {
    if (isOn == value) return;
    // State and checkmark change before the notification, so a subscriber that reads IsOn() sees
    // the new value.
    SetIsOnWithoutNotify(value);
    onValueChanged.OnNext(value);
}

void Toggle::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerEventData::Button::Left || !IsInteractable()) return;
    SetIsOn(!isOn);
}

}  // namespace Engine
