/*
 * Ends the timer's countdown by destroying the owning object itself.
 */
#include "frame/delivery/DestroyByTIme.h"

#include "engine/scene/GameObject.h"

namespace Korvane::Delivery {

void DestroyByTIme::Destroy() { Object().Destroy(); }

}  // namespace Korvane::Delivery
