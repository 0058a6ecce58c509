#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"

namespace Korvane::Delivery {

// Sizes a container to its children and stacks them: vertically from the top, or (width only) horizontally.
class ManualLayoutFitter final : public Engine::Component {
public:
    enum class Fit { Vertical = 0, Horizontal = 1 };
    struct Padding {
        float leftX = 0;
        float rightX = 0;
        float topY = 0;
        float botY = 0;
    };

    Fit type = Fit::Vertical;
    Padding padding;
    Engine::Vector2 spacing{};

    void RefreshFull();
    void PlaceVertically();
    // Horizontal mode sets the container's width only; its children keep their places.
    void PlaceHorizontally() {}

protected:
    void OnEnable() override { RefreshFull(); }
};

}  // namespace Korvane::Delivery
