#include "scenes/BootScene.h"

#include "frame/delivery/installers/BootInstaller.h"
#include "frame/delivery/installers/SceneContext.h"

namespace Korvane::Scenes {

void BootScene::Build(Engine::Scene& scene) {
    auto& context = Delivery::Installers::SceneContext::Create(scene);
    context.Object().AddComponent<Delivery::Installers::BootInstaller>();
    // The entry screens (router and splash) join here with their storyboard.
}

}  // namespace Korvane::Scenes
