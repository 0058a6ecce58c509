#pragma once
#include "engine/scene/Scene.h"

namespace Korvane::Scenes {

// "Game": the contest scene (lobby, battle and end screens), with its singles and sound and sprite assets.
class GameScene {
public:
    static void Build(Engine::Scene& scene);
};

}  // namespace Korvane::Scenes
