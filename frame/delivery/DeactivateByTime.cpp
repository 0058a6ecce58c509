/*
 * Ends the timer's countdown by switching the owning object off.
 */
#include "frame/delivery/DeactivateByTime.h"

#include "engine/scene/GameObject.h"

namespace Korvane::Delivery {

void DeactivateByTime::Deactivate() { Object().SetActive(false); }

}  // namespace Korvane::Delivery
