/*
 * Adds speed times the frame's time to the local rotation: at -270, a 0.1 s frame turns it by -27
 * degrees.
 */
#include "frame/delivery/decoration/TransformRotator.h"

#include "engine/scene/Transform.h"
#include "frame/delivery/WidgetClock.h"

namespace Korvane::Delivery {

void TransformRotator::Update() {
    auto& t = GetTransform();
    t.SetLocalRotation(t.LocalRotation() + speed * float(WidgetClock::DeltaTime()));
}

}  // namespace Korvane::Delivery
