#pragma once
#include <string>

namespace Engine {
class IClock;
}

namespace Korvane::Gateway::MobileNotifications {

// "HH:MM" of the device's local time this many seconds from now, for log lines about scheduled notifications.
std::string ShortLocalTimeFromNow(const Engine::IClock& clock, int secondsFromNow);

}  // namespace Korvane::Gateway::MobileNotifications
