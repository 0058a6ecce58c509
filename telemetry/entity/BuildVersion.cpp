/*
 * Publishes the compiled-in build number and version as text resources. Each name is checked
 * separately, so one already registered keeps its value.
 */
#include "telemetry/entity/BuildVersion.h"

#include <memory>
#include <string>

#include "engine/media/Resources.h"

namespace Korvane::Entity::Telemetry {

// The views own no text, so the macros must give lasting strings, such as literals.
const std::string_view BuildVersion::BuildNumber = KORVANE_BUILD_NUMBER;
const std::string_view BuildVersion::AppVersion = KORVANE_APP_VERSION;

void BuildVersion::RegisterResourcesIfMissing() {
    auto& resources = Engine::Resources::Shared();
    if (!resources.IsRegistered("BuildNumber")) {
        resources.Register<std::string>("BuildNumber", [] { return std::make_shared<std::string>(BuildNumber); });
    }
    if (!resources.IsRegistered("AppVersion")) {
        resources.Register<std::string>("AppVersion", [] { return std::make_shared<std::string>(AppVersion); });
    }
}

}  // namespace Korvane::Entity::Telemetry
