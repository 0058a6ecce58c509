/*
 * Polls the button's interactable state every frame and carries it over to the colours of two
 * images and to the sprite swap's enabled flag. Start records the images' own colours, which come
 * back when the button is interactable again.
 */
#include "frame/delivery/buttons/SimulateButtonSpriteDisabledState.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "frame/delivery/buttons/SimulateButtonSpriteSwap.h"

namespace Korvane::Delivery {

void SimulateButtonSpriteDisabledState::Start() {
    button = GetComponent<Engine::Button>();
    spriteSwap = GetComponent<SimulateButtonSpriteSwap>();
    if (normalImage) originalNormalColor = normalImage->GetColor();
    if (pressedImage) originalPressedColor = pressedImage->GetColor();
}

void SimulateButtonSpriteDisabledState::Update() {
    if (button == nullptr) return;
    const bool interactable = button->IsInteractable();
    // This comes before the colours below: switching the swap off while held makes it release,
    // which writes its own colours to the images.
    if (spriteSwap && spriteSwap->Enabled() != interactable) spriteSwap->SetEnabled(interactable);
    // Colours change with the state only, so the sprite swap's pressed colours are not undone every frame.
    if (shownState == int(interactable)) return;
    shownState = int(interactable);
    if (normalImage) normalImage->SetColor(interactable ? originalNormalColor : disabledNormalColor);
    if (pressedImage) pressedImage->SetColor(interactable ? originalPressedColor : disabledPressedColor);
}

}  // namespace Korvane::Delivery
