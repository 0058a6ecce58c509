/*
 * Writes the version text once into its object's Text component, if there is one.
 */
#include "telemetry/delivery/AppVersionTextSetter.h"

#include "engine/ui/Text.h"
#include "telemetry/delivery/AppVersion.h"

namespace Korvane {

void AppVersionTextSetter::Start() {
    if (auto* label = GetComponent<Engine::Text>()) label->SetText(AppVersion::Text());
}

}  // namespace Korvane
