#pragma once
#include "engine/scene/Component.h"

namespace Engine {
class Button;
}

namespace Korvane::Delivery {

// Shows an element according to the button's interactable flag, every frame: with `deactivate` off it
// shows while the button is not interactable, with it on while it is.
class ActivateWhenButtonIsInteractable final : public Engine::Component {
public:
    Engine::GameObject* element = nullptr;
    bool deactivate = false;

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Button* button = nullptr;
};

}  // namespace Korvane::Delivery
