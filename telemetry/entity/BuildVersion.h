#pragma once
#include <string_view>

namespace Korvane::Entity::Telemetry {

// The build's own numbers: the text resources "BuildNumber" (a decimal integer) and "AppVersion" (a dotted
// version), registered from the build's values unless already registered.
class BuildVersion {
public:
    static const std::string_view BuildNumber;
    static const std::string_view AppVersion;

    static void RegisterResourcesIfMissing();
};

}  // namespace Korvane::Entity::Telemetry
