#include "scenes/BootScene.h"

#include "frame/delivery/views/SceneLoader.h"

namespace Korvane::Scenes {

void BootScene::Build(Engine::Scene& scene) {
    // The entry screens (router and splash) live with the dashboard, which shares their background hands:
    // "Boot" leads straight into "Dashboard", loaded beside it, so that its own container stays for the scene's
    // life as every time it loads.
    auto& loader = scene.CreateRoot("SceneLoader").AddComponent<Delivery::SceneLoader>();
    loader.sceneToLoad = "Dashboard";
    loader.loadOnStart = true;
    loader.additive = true;
}

}  // namespace Korvane::Scenes
