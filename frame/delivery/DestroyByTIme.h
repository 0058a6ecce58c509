#pragma once
#include "frame/delivery/LifetimeTimer.h"

namespace Korvane::Delivery {

// Destroys its object `lifetime` seconds of game time after it starts counting (on its first frame with
// `autostart`).
class DestroyByTIme final : public LifetimeTimer {
public:
    void Destroy();

protected:
    void LifetimeOver() override { Destroy(); }
};

}  // namespace Korvane::Delivery
