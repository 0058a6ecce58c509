#pragma once
#include "engine/scene/Component.h"

namespace Korvane::Delivery {

// Keeps an avatar picture at its texture's aspect ratio: screens call Fit right after they put a picture in.
class UIAvatarFitter final : public Engine::Component {
public:
    // Nothing when the picture element, its aspect fitter or the texture is missing.
    void Fit();
};

}  // namespace Korvane::Delivery
