#pragma once
#include <string_view>

namespace Korvane::Entity::Telemetry {

// The build's own numbers: the text resources "BuildNumber" (a decimal integer) and "AppVersion" (a dotted
// version), registered from these values when the app has not registered its own.
class BuildVersion {
public:
    static constexpr std::string_view BuildNumber = "1";
    static constexpr std::string_view AppVersion = "0.1.0";

    static void RegisterResourcesIfMissing();
};

}  // namespace Korvane::Entity::Telemetry
