#pragma once
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "leaderboards/delivery/CellLeaderboard.h"

namespace Korvane::Delivery::Views {
class LeaderboardView;
}

namespace Korvane::Scenes {

// The dashboard's wall page (page 1 of its strip): the selected wall's bars, countdown, week tabs, the two week
// panels with their lists and pinned own rows, and the pool of row cells.
class WallsPage {
public:
    struct Objects {
        Delivery::Views::LeaderboardView* view = nullptr;
        Delivery::Leaderboard::CellLeaderboard::Pool* cellPool = nullptr;
    };
    // Fills `page` (a full 1080 x 1920 page; its top 260 and bottom 220 units stay free); `camera` draws it.
    static Objects Build(Engine::GameObject& page, Engine::Camera& camera);
};

}  // namespace Korvane::Scenes
