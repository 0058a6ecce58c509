#include "scenes/DashboardScene.h"

#include "frame/delivery/installers/DashboardInstaller.h"
#include "frame/delivery/installers/SceneContext.h"
#include "scenes/PushNotificationsScreen.h"

namespace Korvane::Scenes {

void DashboardScene::Build(Engine::Scene& scene) {
    auto& context = Delivery::Installers::SceneContext::Create(scene);
    context.Object().AddComponent<Delivery::Installers::DashboardInstaller>();
    // The dashboard's screens, its background hands and the templates of its cells join here.
    PushNotificationsScreen::Build(scene);
}

}  // namespace Korvane::Scenes
