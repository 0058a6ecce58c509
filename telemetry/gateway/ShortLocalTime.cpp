/*
 * Adds the seconds to the clock's local time and formats the sum from its epoch milliseconds, so
 * 23:59:30 plus 60 seconds reads 00:00.
 */
#include "telemetry/gateway/ShortLocalTime.h"

#include <chrono>

#include "engine/core/IClock.h"
#include "frame/entity/DateExtensions.h"

namespace Korvane::Gateway::MobileNotifications {

std::string ShortLocalTimeFromNow(const Engine::IClock& clock, int secondsFromNow) {
    const auto local = clock.LocalNow() + std::chrono::seconds(secondsFromNow);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(local.time_since_epoch()).count();
    return Entity::DateExtensions::HourAndMinuteString(Entity::DateExtensions::ToDateTime(ms));
}

}  // namespace Korvane::Gateway::MobileNotifications
