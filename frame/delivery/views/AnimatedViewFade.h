#pragma once
#include "frame/delivery/views/AnimatedViewElement.h"

namespace Engine {
class CanvasGroup;
}

namespace Korvane::Delivery::Views {

// Fades its object's opacity group: in from 0 to the alpha it had when it started, out to 0.
class AnimatedViewFade final : public AnimatedViewElement {
public:
    void AnimateIn(int index) override;
    void AnimateOut(int index) override;
    float DefaultAlpha() const { return defAlpha; }

protected:
    void Start() override { Capture(); }

private:
    void Capture();
    Engine::CanvasGroup* canvasGroup = nullptr;
    float defAlpha = 1;
    bool captured = false;
};

}  // namespace Korvane::Delivery::Views
