#pragma once
#include <array>

#include "frame/delivery/views/UIStoryboardConfiguration.h"

namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine
namespace Korvane::Delivery {
class ScrollRectNested;
}
namespace Korvane::Delivery::Dashboard {
class ClaimPrivateWinningsView;
}
namespace Korvane::Delivery::Views {
class DashboardView;
}

namespace Korvane::Scenes {

// The dashboard screen: the header (avatar, title, the rank button that leads to the walls page), the page
// strip of the home and the overlays of the contests page (the prize-details panel), with the prize screens it
// leads to. Pages fill the strip one screen wide each, in this order: 0 contests, 1 walls, 2 settings,
// 3 profile; each page's own file fills its rectangle, keeping the top HeaderHeight and the bottom
// SectionBarHeight units free.
class DashboardScreen {
public:
    static constexpr const char* ViewName = "DashboardView";
    static constexpr int PageCount = 4;
    static constexpr float HeaderHeight = 260;
    static constexpr float SectionBarHeight = 220;
    // The public contest's block at the top of page 0's column: the won-prize banner, the card, the last winner.
    static constexpr float PublicBlockHeight = 1300;

    struct Objects {
        Delivery::Views::DashboardView* view = nullptr;
        std::array<Engine::GameObject*, PageCount> pages{};
        // Page 0's vertical scroll and, in its column under the public block, the private contests' list (its
        // first child is the private prize's banner of `privateClaim`).
        Delivery::ScrollRectNested* contestsScroll = nullptr;
        Engine::GameObject* privateList = nullptr;
        Delivery::Dashboard::ClaimPrivateWinningsView* privateClaim = nullptr;
    };
    static Objects Build(Engine::Scene& scene, const Delivery::Views::UIStoryboardConfigurationPtr& configuration);
};

}  // namespace Korvane::Scenes
