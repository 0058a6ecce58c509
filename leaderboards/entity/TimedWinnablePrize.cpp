/*
 * Computes the time left in the prize week, picking the clock anew on each call.
 */
#include "leaderboards/entity/TimedWinnablePrize.h"

#include "engine/core/MainLoop.h"
#include "engine/core/SystemClock.h"

namespace Korvane::Entity {

TimeSpan TimedWinnablePrize::TimeToEndCycle() const {
    static const Engine::SystemClock systemClock;
    const Engine::IClock* source = clock;
    // The order is own clock, then the running main loop's, then the system clock, so a call
    // without a main loop still works.
    if (source == nullptr) {
        Engine::MainLoop* loop = Engine::MainLoop::CurrentOrNull();
        source = loop ? &loop->Clock() : static_cast<const Engine::IClock*>(&systemClock);
    }
    return endDate - UtcNow(*source);
}

}  // namespace Korvane::Entity
