#pragma once
#include "engine/scene/Scene.h"

namespace Korvane::Scenes {

// "Boot": where the app starts and where every soft reboot and finished contest comes back to. Loading it
// builds the app-wide container first (once per run and after each soft reboot), then its own, whose single
// sends the start-up analytics at every load.
class BootScene {
public:
    static void Build(Engine::Scene& scene);
};

}  // namespace Korvane::Scenes
