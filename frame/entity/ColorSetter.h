#pragma once
#include "engine/scene/Component.h"
#include "frame/entity/SheetColor.h"

namespace Korvane::Entity {

// Paints the image, text label and raw image of its own object in one palette colour.
class ColorSetter final : public Engine::Component {
public:
    SheetColor color = SheetColor::white;

    // Stores the colour and paints each of the three graphics that is present.
    void UpdateColor(SheetColor value);

protected:
    void Start() override { UpdateColor(color); }
};

}  // namespace Korvane::Entity
