#pragma once
#include "engine/scene/Component.h"

namespace Korvane {

// Hides its object when it starts: the app always runs as a released build.
class DeactivateObjectIfIsLiveBuild final : public Engine::Component {
public:
    void Start() override { Object().SetActive(false); }
};

}  // namespace Korvane
