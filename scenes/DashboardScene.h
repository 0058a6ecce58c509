#pragma once
#include "engine/scene/Scene.h"

namespace Korvane::Scenes {

// "Dashboard": the home screens, with the scene's own singles (a second contest gateway among them).
class DashboardScene {
public:
    static void Build(Engine::Scene& scene);
};

}  // namespace Korvane::Scenes
