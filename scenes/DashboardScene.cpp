#include "scenes/DashboardScene.h"

#include "scenes/PushNotificationsScreen.h"

namespace Korvane::Scenes {

void DashboardScene::Build(Engine::Scene& scene) {
    // The dashboard's screens, its background hands and the templates of its cells join here.
    PushNotificationsScreen::Build(scene);
}

}  // namespace Korvane::Scenes
