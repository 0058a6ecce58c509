#pragma once
#include "engine/scene/Color.h"
#include "frame/delivery/buttons/UIButton.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Korvane::Delivery {

// A button with an on and an off look for its interactable state (label colour, pictures), matching the
// flag from its first frame. Screens lock it with SetInteractable(false) and HideText(true) while a request
// runs.
class UIButtonState final : public UIButton {
public:
    Engine::Text* targetText = nullptr;
    Engine::Color onColor;
    Engine::Color offColor;
    Engine::Image* targetOn = nullptr;
    Engine::Image* targetOff = nullptr;

    void SetInteractable(bool state) override;
    void HideText(bool hide);

protected:
    void Awake() override;
};

}  // namespace Korvane::Delivery
