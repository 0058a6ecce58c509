#pragma once
#include "engine/scene/GameObject.h"

namespace Korvane {
class UserReportPanel;
}
namespace Korvane::Delivery::Settings {
class EnableUserReports;
}

namespace Korvane::Scenes {

// The scene data of the testers' overlay "TesterTools" in the persistent root: the debug labels, the file log,
// the "Tools" button with its menu (report button, lost-connection switch, server buttons) and the report form
// with its sending and error popups. Its canvas and raycaster stay off until the settings page's hidden switch
// reveals them.
class TesterToolsOverlay {
public:
    static constexpr const char* ObjectName = "TesterTools";
    static constexpr float CameraDepth = 80;  // over every other view of the app

    static UserReportPanel& Build(Engine::GameObject& root);
    // The settings page's hidden switch: an invisible square of `size` units at the page point `position`
    // (anchored at `anchor`), whose fifth tap reveals the overlay.
    static Delivery::Settings::EnableUserReports& BuildHiddenSwitch(Engine::GameObject& page, Engine::Vector2 anchor,
                                                                    Engine::Vector2 size, Engine::Vector2 position);
};

}  // namespace Korvane::Scenes
