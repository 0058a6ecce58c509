/*
 * Finds the button beside it at start, then compares its flag with `deactivate` every frame.
 */
#include "frame/delivery/buttons/ActivateWhenButtonIsInteractable.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

namespace Korvane::Delivery {

void ActivateWhenButtonIsInteractable::Start() { button = GetComponent<Engine::Button>(); }

void ActivateWhenButtonIsInteractable::Update() {
    if (element == nullptr || button == nullptr) return;
    // With `deactivate` off, a non-interactable button gives false == false, so the element shows.
    const bool show = button->Interactable() == deactivate;
    if (element->ActiveSelf() != show) element->SetActive(show);
}

}  // namespace Korvane::Delivery
