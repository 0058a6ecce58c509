#pragma once
#include "engine/media/Sprite.h"
#include "engine/ui/InputField.h"

namespace Korvane::Delivery {

// A text field that shows its selected picture while focused (and keeps it after, with keepOn).
class UISelectableInputField final : public Engine::InputField {
public:
    Engine::SpritePtr on;
    Engine::SpritePtr off;
    bool keepOn = false;

    void MarkAsSelected();
    void OnSelect() override;
    void OnDeselect() override;

private:
    void ShowSprite(const Engine::SpritePtr& sprite);
};

}  // namespace Korvane::Delivery
