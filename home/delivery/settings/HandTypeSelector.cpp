/*
 * Turns a tap on a colour button into a stored choice, a new preview sprite and a moved marker.
 * Awake ties the buttons to SetColor, which stores the number and then passes it to
 * ChangeHandColor and HighlightButton. Those two check their own references and ranges, so one can
 * do nothing while the other still acts.
 */
#include "home/delivery/settings/HandTypeSelector.h"

#include "engine/core/Resolver.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "frame/entity/SpriteConfig.h"

namespace Korvane::Delivery::Settings {

void HandTypeSelector::Inject(Engine::Resolver& resolve) {
    // A config set in the editor wins; the resolver is only the fallback.
    if (spriteConfig == nullptr) spriteConfig = resolve.TryGet<Entity::SpriteConfig>();
}

void HandTypeSelector::Awake() {
    for (size_t i = 0; i < colorButtons.size(); ++i) {
        // An empty slot is skipped but keeps its index, so the buttons after it keep their colour
        // numbers.
        if (colorButtons[i] == nullptr) continue;
        const int type = static_cast<int>(i);
        colorButtons[i]->OnClick().Subscribe(Life().Guard([this, type](const Engine::Unit&) { SetColor(type); }));
    }
}

void HandTypeSelector::SetColor(int type) {
    selectedColor = type;
    ChangeHandColor(type);
    HighlightButton(type);
}

void HandTypeSelector::ChangeHandColor(int type) {
    if (hand == nullptr || spriteConfig == nullptr || type < 0) return;
    if (static_cast<size_t>(type) >= spriteConfig->colorPreviewHands.size()) return;
    hand->SetSprite(spriteConfig->colorPreviewHands[static_cast<size_t>(type)]);
}

void HandTypeSelector::HighlightButton(int type) {
    if (highlighter == nullptr || type < 0 || static_cast<size_t>(type) >= colorButtons.size()) return;
    if (colorButtons[static_cast<size_t>(type)] == nullptr) return;
    // Local positions are copied as they are, so the marker lines up only if it shares the
    // buttons' parent space.
    highlighter->SetLocalPosition(colorButtons[static_cast<size_t>(type)]->GetTransform().LocalPosition());
}

void HandTypeSelector::SetButtonsInteractable(bool state) {
    for (Engine::Button* button : colorButtons) {
        if (button) button->SetInteractable(state);
    }
}

}  // namespace Korvane::Delivery::Settings
