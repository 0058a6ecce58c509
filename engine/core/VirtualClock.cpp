/*
 * Moves the held time by fractional seconds, truncated to the system clock's tick; negative
 * seconds move it back.
 */
#include "engine/core/VirtualClock.h"

#include <cmath>

namespace Engine {

void VirtualClock::Advance(double seconds) {
    now += std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(seconds));
}

UtcTime VirtualClock::DefaultStart() { return UtcTime(std::chrono::seconds(1798286400)); }

}  // namespace Engine
