#include "scenes/DashboardScene.h"

namespace Korvane::Scenes {

void DashboardScene::Build(Engine::Scene& /*scene*/) {
    // The dashboard's screens, its background hands and the templates of its cells join here.
}

}  // namespace Korvane::Scenes
