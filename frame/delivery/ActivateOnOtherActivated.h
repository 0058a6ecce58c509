#pragma once
#include "engine/scene/Component.h"

namespace Korvane::Delivery {

// Mirrors another object's visibility onto an object (or its opposite, with `invert`), every frame.
class ActivateOnOtherActivated final : public Engine::Component {
public:
    Engine::GameObject* objectToActivate = nullptr;
    Engine::GameObject* objectToCheck = nullptr;
    bool invert = false;

protected:
    void Update() override;
};

}  // namespace Korvane::Delivery
