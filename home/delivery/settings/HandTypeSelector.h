#pragma once
#include <vector>

#include "engine/scene/Component.h"

namespace Engine {
class Button;
class Image;
class Transform;
}  // namespace Engine
namespace Korvane::Entity {
class SpriteConfig;
}

namespace Korvane::Delivery::Settings {

// The row of hand-colour buttons (button i stands for hand colour i, 0 "Yellow" to 5 "Black") with a preview
// of the drawn hand and a marker on the chosen button.
class HandTypeSelector final : public Engine::Component {
public:
    // Editor fields.
    Engine::Image* hand = nullptr;
    std::vector<Engine::Button*> colorButtons;
    Engine::Transform* highlighter = nullptr;
    const Entity::SpriteConfig* spriteConfig = nullptr;

    void Inject(Engine::Resolver& resolve) override;
    void SetColor(int type);
    void ChangeHandColor(int type);
    void HighlightButton(int type);
    void SetButtonsInteractable(bool state);
    int SelectedColor() const { return selectedColor; }

protected:
    void Awake() override;

private:
    int selectedColor = 0;
};

}  // namespace Korvane::Delivery::Settings
