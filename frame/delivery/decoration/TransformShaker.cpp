/*
 * Places the object each frame at an offset from the position stored in Awake, a cosine on x and a
 * sine on y. Since the offset is not added to the last position, the shakes do not pile up into a
 * drift.
 */
#include "frame/delivery/decoration/TransformShaker.h"

#include <cmath>

#include "engine/scene/Transform.h"
#include "frame/delivery/WidgetClock.h"

namespace Korvane::Delivery {

void TransformShaker::Awake() {
    initialPosition = GetTransform().Position();
    startTime = WidgetClock::GameTime();
}

void TransformShaker::Update() {
    const float t = float(WidgetClock::GameTime() - startTime);
    const float dt = float(WidgetClock::DeltaTime());
    GetTransform().SetPosition(initialPosition + Engine::Vector3(shakeIntensity.x * std::cos(t * shakeSpeed.x) * dt,
                                                                 shakeIntensity.y * std::sin(t * shakeSpeed.y) * dt,
                                                                 0));
}

}  // namespace Korvane::Delivery
