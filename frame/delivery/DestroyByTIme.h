#pragma once
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"

namespace Korvane::Delivery {

// Destroys its object `lifetime` seconds of game time after it starts counting (on its first frame with
// `autostart`).
class DestroyByTIme final : public Engine::Component {
public:
    bool autostart = true;
    float lifetime = 0;

    void CountLifetime();
    void Destroy();

protected:
    void Start() override {
        if (autostart) CountLifetime();
    }

private:
    Engine::Subscription timer;
};

}  // namespace Korvane::Delivery
