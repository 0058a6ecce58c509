/*
 * Hands the scene name to the current scene manager, from Start when loadOnStart is set or from a
 * direct call to Load.
 */
#include "frame/delivery/views/SceneLoader.h"

#include "engine/core/TaggedLog.h"
#include "engine/scene/SceneManager.h"

namespace Korvane::Delivery {

namespace {
constexpr Engine::TaggedLog ClassLog{"SceneLoader"};
}  // namespace

void SceneLoader::Load() {
    if (sceneToLoad.empty()) {
        ClassLog.Error("No scene specified to load!");
        return;
    }
    Engine::SceneManager::Current().LoadScene(sceneToLoad);
}

void SceneLoader::Start() {
    if (loadOnStart) Load();
}

}  // namespace Korvane::Delivery
