/*
 * Schedules LifetimeOver on game time, dropping any earlier timer first so that only one countdown
 * runs.
 */
#include "frame/delivery/LifetimeTimer.h"

#include "frame/delivery/WidgetClock.h"

namespace Korvane::Delivery {

void LifetimeTimer::CountLifetime() {
    timer.Dispose();
    timer = WidgetClock::Scheduler().After(lifetime, [this] { LifetimeOver(); }, Engine::TimeKind::Game, &Life());
}

}  // namespace Korvane::Delivery
