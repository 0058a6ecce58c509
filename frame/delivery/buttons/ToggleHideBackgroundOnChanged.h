#pragma once
#include "engine/scene/Component.h"

namespace Engine {
class Image;
}

namespace Korvane::Delivery {

// Clears a toggle's background (its child "Background") while the toggle is on.
class ToggleHideBackgroundOnChanged final : public Engine::Component {
public:
    // Bound to the toggle's value-changed event.
    void OnToggleChanged(bool state);
    Engine::Image* Background() const { return background; }

protected:
    void Start() override;

private:
    Engine::Image* background = nullptr;
};

}  // namespace Korvane::Delivery
