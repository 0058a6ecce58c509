#include "server/interactor/EngineSoftRebootPlatform.h"

#include <algorithm>

#include "engine/core/TaggedLog.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenManager.h"

namespace Korvane::Interactor {

namespace {
constexpr Engine::TaggedLog ClassLog{"Reboot"};
}  // namespace

EngineSoftRebootPlatform& EngineSoftRebootPlatform::Shared() {
    static EngineSoftRebootPlatform platform;
    return platform;
}

void EngineSoftRebootPlatform::StopAllAnimations() {
    if (auto* tweens = Engine::TweenManager::CurrentOrNull()) tweens->KillAll(false);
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
        ClassLog.Error("No scene manager to load " + std::string(sceneName));
        return;
    }
    scenes->LoadScene(sceneName);
}

}  // namespace Korvane::Interactor
