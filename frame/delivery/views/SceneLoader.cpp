#include "frame/delivery/views/SceneLoader.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

namespace Korvane::Delivery {

void SceneLoader::Load() {
    if (sceneToLoad.empty()) {
        Engine::Log::Error("No scene specified to load!");
        return;
    }
    Engine::SceneManager::Current().LoadScene(sceneToLoad);
}

void SceneLoader::Start() {
    if (loadOnStart) Load();
}

}  // namespace Korvane::Delivery
