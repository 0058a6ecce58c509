#pragma once

namespace Engine {
class GameObject;
}
namespace Korvane::Delivery::Views {
class CustomiseView;
}

namespace Korvane::Scenes {

// The customise page of the dashboard's page strip (page 3): the avatar photo, the display name, the hand
// colour and a fold-out with the settings switches. Fills the given full-page rectangle, leaving the header
// (top 260 units) and the section bar (bottom 220) free.
class ProfilePage {
public:
    static Delivery::Views::CustomiseView& Build(Engine::GameObject& page);
};

}  // namespace Korvane::Scenes
