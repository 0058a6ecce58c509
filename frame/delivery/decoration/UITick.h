#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace Korvane::Delivery {

// The valid/invalid mark beside an input: the tick when valid, the cross when not.
class UITick final : public Engine::Component {
public:
    Engine::Image* tick = nullptr;
    Engine::Image* cross = nullptr;

    void SetIsValid(bool valid);
    void Hide();
};

}  // namespace Korvane::Delivery
