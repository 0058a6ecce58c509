#include "frame/delivery/DestroyByTIme.h"

#include "engine/scene/GameObject.h"
#include "frame/delivery/WidgetClock.h"

namespace Korvane::Delivery {

void DestroyByTIme::CountLifetime() {
    timer.Dispose();
    timer = WidgetClock::Scheduler().After(lifetime, [this] { Destroy(); }, Engine::TimeKind::Game, &Life());
}

void DestroyByTIme::Destroy() { Object().Destroy(); }

}  // namespace Korvane::Delivery
