#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"

namespace Engine {
class RawImage;
}

namespace Korvane::Delivery {

// Scrolls the texture of the picture on its object by `speed` (texture units a second).
class AnimateOffsetImage final : public Engine::Component {
public:
    Engine::Vector2 speed{};

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::RawImage* image = nullptr;
};

}  // namespace Korvane::Delivery
