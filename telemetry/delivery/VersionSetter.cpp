/*
 * Fills the version label once, on waking; with the hide flag set, it writes empty text instead of
 * leaving the old one.
 */
#include "telemetry/delivery/VersionSetter.h"

#include "engine/ui/Text.h"
#include "telemetry/delivery/AppVersion.h"

namespace Korvane::Utils {

void VersionSetter::Awake() {
    Engine::Text* label = text ? text : GetComponent<Engine::Text>();
    if (!label) return;
    std::string shown;
    if (!hasToBeHiddenIfLiveBuild) {
        shown = "v";
        shown += AppVersion::Text();
    }
    label->SetText(std::move(shown));
}

}  // namespace Korvane::Utils
