/*
 * Each update sets the target's own active flag from the checked object's state in the hierarchy,
 * touching it only on a difference.
 */
#include "frame/delivery/ActivateOnOtherActivated.h"

#include "engine/scene/GameObject.h"

namespace Korvane::Delivery {

void ActivateOnOtherActivated::Update() {
    if (objectToActivate == nullptr || objectToCheck == nullptr) return;
    const bool show = objectToCheck->ActiveInHierarchy() != invert;
    if (objectToActivate->ActiveSelf() != show) objectToActivate->SetActive(show);
}

}  // namespace Korvane::Delivery
