/*
 * Swaps the field's picture between the on and off sprites as it gains or loses selection.
 */
#include "frame/delivery/buttons/UISelectableInputField.h"

#include "engine/ui/Image.h"

namespace Korvane::Delivery {

void UISelectableInputField::ShowSprite(const Engine::SpritePtr& sprite) {
    // A target graphic that is missing or not an image is left alone.
    if (auto* image = dynamic_cast<Engine::Image*>(TargetGraphic())) image->SetSprite(sprite);
}

void UISelectableInputField::MarkAsSelected() { ShowSprite(on); }

void UISelectableInputField::OnSelect() {
    Engine::InputField::OnSelect();
    MarkAsSelected();
}

void UISelectableInputField::OnDeselect() {
    Engine::InputField::OnDeselect();
    // With keepOn set, the on sprite stays after the selection is lost.
    if (!keepOn) ShowSprite(off);
}

}  // namespace Korvane::Delivery
