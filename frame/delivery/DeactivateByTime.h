#pragma once
#include "frame/delivery/LifetimeTimer.h"

namespace Korvane::Delivery {

// Hides its object `lifetime` seconds of game time after it starts counting (on its first frame with
// `autostart`).
class DeactivateByTime final : public LifetimeTimer {
public:
    void Deactivate();

protected:
    void LifetimeOver() override { Deactivate(); }
};

}  // namespace Korvane::Delivery
