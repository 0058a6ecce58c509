#pragma once
#include "server/interactor/ISoftRebootPlatform.h"

namespace Korvane::Interactor {

// The soft reboot's engine steps on the running scene manager and tweening engine.
class EngineSoftRebootPlatform final : public ISoftRebootPlatform {
public:
    void StopAllAnimations() override;
    void DestroyActiveObjectsExcept(const std::vector<std::string>& keep) override;
    void LoadSceneAlone(std::string_view sceneName) override;

    // The one the soft reboot uses when its container binds none.
    static EngineSoftRebootPlatform& Shared();
};

}  // namespace Korvane::Interactor
