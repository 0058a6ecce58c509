#include "server/interactor/EngineSoftRebootPlatform.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

namespace Korvane::Interactor {

EngineSoftRebootPlatform& EngineSoftRebootPlatform::Shared() {
    static EngineSoftRebootPlatform platform;
    return platform;
}

void EngineSoftRebootPlatform::StopAllAnimations() {
    // Tweens belong to scene objects and end with them; the destruction below stops every one of them.
}

void EngineSoftRebootPlatform::DestroyActiveObjectsExcept(const std::vector<std::string>& keep) {
    auto* scenes = Engine::SceneManager::CurrentOrNull();
    if (!scenes) return;
    // Destroyed objects stay readable until the frame's safe point, so the list stays valid while it is
    // walked; an object that went with its parent is skipped.
    for (Engine::GameObject* object : scenes->AllActiveObjects()) {
        if (object->IsDestroyed()) continue;
        if (std::find(keep.begin(), keep.end(), object->Name()) != keep.end()) continue;
        object->Destroy();
    }
}

void EngineSoftRebootPlatform::LoadSceneAlone(std::string_view sceneName) {
    auto* scenes = Engine::SceneManager::CurrentOrNull();
    if (!scenes) {
        Engine::Log::Error("[Reboot] No scene manager to load " + std::string(sceneName));
        return;
    }
    scenes->LoadScene(sceneName);
}

}  // namespace Korvane::Interactor
