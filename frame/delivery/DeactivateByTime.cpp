#include "frame/delivery/DeactivateByTime.h"

#include "engine/scene/GameObject.h"
#include "frame/delivery/WidgetClock.h"

namespace Korvane::Delivery {

void DeactivateByTime::CountLifetime() {
    timer.Dispose();
    timer = WidgetClock::Scheduler().After(lifetime, [this] { Deactivate(); }, Engine::TimeKind::Game, &Life());
}

void DeactivateByTime::Deactivate() { Object().SetActive(false); }

}  // namespace Korvane::Delivery
