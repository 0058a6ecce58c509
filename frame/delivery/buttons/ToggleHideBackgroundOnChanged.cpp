/*
 * Finds the background image once at start, then makes it transparent or white as the toggle
 * changes.
 */
#include "frame/delivery/buttons/ToggleHideBackgroundOnChanged.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace Korvane::Delivery {

void ToggleHideBackgroundOnChanged::Start() {
    if (auto* child = Object().Find("Background")) background = child->GetComponent<Engine::Image>();
}

void ToggleHideBackgroundOnChanged::OnToggleChanged(bool state) {
    // Turning off sets plain white, not an earlier tint.
    if (background) background->SetColor(state ? Engine::Color::Clear() : Engine::Color::White());
}

}  // namespace Korvane::Delivery
