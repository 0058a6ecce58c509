#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"

namespace Korvane::Delivery {

// Shakes its object round the world position it had when it was created.
class TransformShaker final : public Engine::Component {
public:
    Engine::Vector2 shakeIntensity{};
    Engine::Vector2 shakeSpeed{};

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Vector3 initialPosition{};
    double startTime = 0;
};

}  // namespace Korvane::Delivery
