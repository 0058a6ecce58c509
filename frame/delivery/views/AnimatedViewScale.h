#pragma once
#include "engine/scene/Vector3.h"
#include "frame/delivery/views/AnimatedViewElement.h"

namespace Korvane::Delivery::Views {

// Scales its object: in from 0 to the scale it had when it started, out to 0.
class AnimatedViewScale final : public AnimatedViewElement {
public:
    void AnimateIn(int index) override;
    void AnimateOut(int index) override;
    Engine::Vector3 DefaultScale() const { return defaultScale; }

protected:
    void Start() override { Capture(); }

private:
    void Capture();
    Engine::Vector3 defaultScale{1, 1, 1};
    bool captured = false;
};

}  // namespace Korvane::Delivery::Views
