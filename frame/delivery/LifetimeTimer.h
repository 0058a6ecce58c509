#pragma once
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"

namespace Korvane::Delivery {

// Counts `lifetime` seconds of game time from CountLifetime (called on the first frame with `autostart`) and
// then ends its object the way the derived component does; counting again starts over.
class LifetimeTimer : public Engine::Component {
public:
    bool autostart = true;
    float lifetime = 0;

    void CountLifetime();

protected:
    void Start() override {
        if (autostart) CountLifetime();
    }
    virtual void LifetimeOver() = 0;

private:
    Engine::Subscription timer;
};

}  // namespace Korvane::Delivery
