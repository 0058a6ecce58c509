#include "scenes/BootScene.h"

namespace Korvane::Scenes {

void BootScene::Build(Engine::Scene& /*scene*/) {
    // The entry screens (router and splash) join here with their storyboard.
}

}  // namespace Korvane::Scenes
