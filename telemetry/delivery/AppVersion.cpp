/*
 * Looks the version text up in the shared resources at every call.
 */
#include "telemetry/delivery/AppVersion.h"

#include "engine/media/Resources.h"

namespace Korvane {

std::string AppVersion::Text() {
    auto text = Engine::Resources::Shared().Load<std::string>("AppVersion");
    return text ? *text : std::string();
}

}  // namespace Korvane
