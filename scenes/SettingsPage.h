#pragma once
#include <vector>

namespace Engine {
class GameObject;
class PageSnapScrollView;
}  // namespace Engine
namespace Korvane::Delivery::Views {
class SettingsView;
}

namespace Korvane::Scenes {

// The settings page of the dashboard's page strip (page 2): the account's e-mail and avatar, the three
// switches, the friend-code section, the forms, info screens and statistics, the web and mail links, and the
// sign-out and deletion buttons, in a vertical scroll view. Fills the given full-page rectangle, leaving the
// dashboard's header (top 260 units) and section bar (bottom 220) free; its segues leave the screen it sits
// under.
class SettingsPage {
public:
    static constexpr float HeaderHeight = 260;
    static constexpr float SectionBarHeight = 220;

    static Delivery::Views::SettingsView& Build(Engine::GameObject& page, Engine::PageSnapScrollView* navScroll);
    // The marketing, sound and push switch rows, 160 units apart from `top` down (the customise page shows
    // them too).
    static std::vector<Engine::GameObject*> BuildSwitches(Engine::GameObject& parent, float top);
};

}  // namespace Korvane::Scenes
