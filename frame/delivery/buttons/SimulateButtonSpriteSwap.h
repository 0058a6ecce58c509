#pragma once
#include <vector>

#include "engine/scene/Color.h"
#include "frame/delivery/buttons/ButtonPressEffect.h"

namespace Engine {
class Image;
}

namespace Korvane::Delivery {

// A flat button drawn as a face over a shadow face: pressed, the face sinks into the shadow and takes the
// pressed colour while the shadow darkens, and the content sinks by `downAmount`. The release moves back
// exactly what the press moved.
class SimulateButtonSpriteSwap final : public ButtonPressEffect {
public:
    float downAmount = 15;
    float downAmountPressed = 7;
    Engine::RectTransform* normalTransform = nullptr;
    Engine::RectTransform* pressedTransfrom = nullptr;
    Engine::Color normalColor;
    Engine::Color pressedColor;
    Engine::Color pressedShadowColor;

    Engine::Image* NormalImage() const { return normalImage; }
    Engine::Image* PressedImage() const { return pressedImage; }

protected:
    void Awake() override;
    void PressDown() override;
    void Release() override;
    bool ReleaseAllowed() const override;

private:
    Engine::Image* normalImage = nullptr;
    Engine::Image* pressedImage = nullptr;
    std::vector<Moved> moved;
    bool movedFace = false;
    Engine::Lifetime::Watcher faceAlive;
};

}  // namespace Korvane::Delivery
