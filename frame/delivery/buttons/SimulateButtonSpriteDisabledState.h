#pragma once
#include "engine/scene/Color.h"
#include "engine/scene/Component.h"

namespace Engine {
class Button;
class Image;
}  // namespace Engine

namespace Korvane::Delivery {

class SimulateButtonSpriteSwap;

// Gives a sprite-swap button its disabled colours while it is not interactable (its own flag and its
// enclosing groups), and switches its press effect off meanwhile.
class SimulateButtonSpriteDisabledState final : public Engine::Component {
public:
    Engine::Color disabledPressedColor;
    Engine::Color disabledNormalColor;
    Engine::Image* pressedImage = nullptr;
    Engine::Image* normalImage = nullptr;

protected:
    void Start() override;
    void Update() override;

private:
    SimulateButtonSpriteSwap* spriteSwap = nullptr;
    Engine::Button* button = nullptr;
    Engine::Color originalPressedColor;
    Engine::Color originalNormalColor;
    int shownState = -1;  // -1: nothing applied yet, else 0 or 1
};

}  // namespace Korvane::Delivery
