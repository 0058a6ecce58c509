#pragma once
#include <string>

namespace Korvane::Entity::TelemetryModel {

// Texts derived from the device's system information: the first match of a pattern, ignoring case, or the
// whole text when nothing matches.
class ClientInfo {
public:
    // "[A-z]+" on the device model.
    static std::string GetDeviceManufacturer(const std::string& deviceModel);
    // "[0-9\.,]+" on the device model.
    static std::string GetDeviceVersion(const std::string& deviceModel);
    // "[0-9]+\.[0-9]+(\.[0-9]+)?(\.[0-9]+)?" on the operating-system text.
    static std::string GetOSVersion(const std::string& operatingSystem);
};

}  // namespace Korvane::Entity::TelemetryModel
