#pragma once
#include <memory>

#include "engine/scene/Scene.h"
#include "home/delivery/PrivateGameDisplayer.h"
#include "leaderboards/delivery/CellLeaderboard.h"

namespace Korvane::Delivery::Views {
class BackgroundHandsView;
}

namespace Korvane::Scenes {

// "Dashboard": the home screens and their entry (the router, the splash with its notice, registration and
// the push-permission screen), the background hands they share and the scene's own singles.
class DashboardScene {
public:
    // The scene's objects its container hands out.
    struct Objects {
        Delivery::Views::BackgroundHandsView* backgroundHands = nullptr;
        std::shared_ptr<Delivery::Dashboard::PrivateGameDisplayer::Factory> privateGameFactory;
        Delivery::Leaderboard::CellLeaderboard::Pool* cellLeaderboardPool = nullptr;
    };
    static Objects Build(Engine::Scene& scene);

    static constexpr const char* ScenePath = "scenes/Dashboard";
};

}  // namespace Korvane::Scenes
