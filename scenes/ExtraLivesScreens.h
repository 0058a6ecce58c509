#pragma once

namespace Engine {
class Scene;
}
namespace Korvane::Delivery::Game {
class ExtraLivesView;
class PromoteExtraLivesView;
}  // namespace Korvane::Delivery::Game

namespace Korvane::Scenes {

// The two screens about extra lives in the "Dashboard" scene, hidden until a segue shows them:
// "ExtraLivesView" and the friend-code promotion "PromoteExtraLivesView". Both return to "DashboardView".
class ExtraLivesScreens {
public:
    static constexpr const char* ExtraLivesViewName = "ExtraLivesView";
    static constexpr const char* PromoteViewName = "PromoteExtraLivesView";
    static constexpr const char* DashboardViewName = "DashboardView";
    static constexpr const char* ScenePath = "scenes/Dashboard";

    struct Parts {
        Delivery::Game::ExtraLivesView* extraLives = nullptr;
        Delivery::Game::PromoteExtraLivesView* promote = nullptr;
    };
    static Parts Build(Engine::Scene& scene, float cameraDepth = 6);
};

}  // namespace Korvane::Scenes
