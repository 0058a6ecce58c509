#pragma once
#include "engine/scene/Scene.h"

namespace Korvane::Delivery::Game {
class StatusBar;
}

namespace Korvane::Scenes {

// "Game": the contest scene (lobby, battle and end screens), with its singles and sound and sprite assets.
class GameScene {
public:
    static void Build(Engine::Scene& scene);
    // The battle screen's status bar on a canvas of its own, hidden until shown.
    static Delivery::Game::StatusBar& BuildStatusBar(Engine::Scene& scene);
    static constexpr float StatusBarDepth = 40;
};

}  // namespace Korvane::Scenes
