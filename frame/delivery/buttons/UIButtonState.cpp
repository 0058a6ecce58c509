/*
 * Applies the interactable flag to a label's colour and two pictures, of which any may be missing.
 */
#include "frame/delivery/buttons/UIButtonState.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Korvane::Delivery {

void UIButtonState::Awake() {
    UIButton::Awake();
    // Setting the flag to its current value applies the matching look at once.
    SetInteractable(Interactable());
}

void UIButtonState::SetInteractable(bool state) {
    UIButton::SetInteractable(state);
    if (targetText) targetText->SetColor(state ? onColor : offColor);
    if (targetOn) targetOn->SetEnabled(state);
    if (targetOff) targetOff->SetEnabled(!state);
}

void UIButtonState::HideText(bool hide) {
    if (targetText) targetText->SetEnabled(!hide);
}

}  // namespace Korvane::Delivery
