#pragma once
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"

namespace Korvane::Delivery {

// Hides its object `lifetime` seconds of game time after it starts counting (on its first frame with
// `autostart`).
class DeactivateByTime final : public Engine::Component {
public:
    bool autostart = true;
    float lifetime = 0;

    void CountLifetime();
    void Deactivate();

protected:
    void Start() override {
        if (autostart) CountLifetime();
    }

private:
    Engine::Subscription timer;
};

}  // namespace Korvane::Delivery
