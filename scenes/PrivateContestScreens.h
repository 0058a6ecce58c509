#pragma once
#include <memory>

#include "home/delivery/PrivateGameDisplayer.h"

namespace Engine {
class GameObject;
class ScrollRect;
}
namespace Korvane::Delivery::Dashboard {
class JoinPrivateContestView;
}

namespace Korvane::Scenes {

// The private contests of the dashboard's contests page: the list of subscribed contests with its info box and
// its button for a new code, the entry-code popup, and the card template the list makes its cards from.
class PrivateContestScreens {
public:
    struct Objects {
        Delivery::Dashboard::JoinPrivateContestView* view = nullptr;
        // The scene's installer hands it out as "PrivateGameDisplayer.Factory".
        std::shared_ptr<Delivery::Dashboard::PrivateGameDisplayer::Factory> factory;
    };
    // Fills `list`, a column of `page`'s vertical scroll `pageScroll` (1080 wide in the 1080 x 1920 reference
    // canvas), with the info box, the cards and the button for a new code, and puts the entry-code popup over
    // the whole `page`. `bottomBar` (the section bar) and `pageStrip` (the horizontal page scroll) are switched
    // off while the popup is open; either may be none.
    static Objects Build(Engine::GameObject& page, Engine::GameObject& list, Engine::ScrollRect& pageScroll,
                         Engine::GameObject* bottomBar = nullptr, Engine::Component* pageStrip = nullptr);
    // The card template: one private contest card, 1000 x 580.
    static Engine::PrefabPtr CardTemplate();
};

}  // namespace Korvane::Scenes
