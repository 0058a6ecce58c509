#pragma once
#include <array>

#include "frame/delivery/views/UIStoryboardConfiguration.h"

namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine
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

    struct Objects {
        Delivery::Views::DashboardView* view = nullptr;
        std::array<Engine::GameObject*, PageCount> pages{};
    };
    static Objects Build(Engine::Scene& scene, const Delivery::Views::UIStoryboardConfigurationPtr& configuration);
};

}  // namespace Korvane::Scenes
