/*
 * Reads the system's time and zone offset, daylight saving included, afresh at each call and keeps
 * no state.
 */
#include "engine/core/SystemClock.h"

#include <ctime>

namespace Engine {

UtcTime SystemClock::UtcNow() const { return std::chrono::system_clock::now(); }

std::chrono::seconds SystemClock::UtcOffset() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::chrono::seconds(local.tm_gmtoff);
}

}  // namespace Engine
