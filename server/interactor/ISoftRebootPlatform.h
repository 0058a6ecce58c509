#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Korvane::Interactor {

// The engine steps of a soft reboot besides the HTTP client: animations, scene objects, the first scene.
class ISoftRebootPlatform {
public:
    virtual ~ISoftRebootPlatform() = default;
    // Stops and discards every running animation and resets the tweening engine.
    virtual void StopAllAnimations() = 0;
    // Destroys at once every active object of every loaded scene, the persistent ones included, whose name is
    // not in `keep` (exact comparison); children of a kept object go unless their own name is kept.
    virtual void DestroyActiveObjectsExcept(const std::vector<std::string>& keep) = 0;
    // Loads the scene alone, replacing every loaded scene.
    virtual void LoadSceneAlone(std::string_view sceneName) = 0;
};

}  // namespace Korvane::Interactor
