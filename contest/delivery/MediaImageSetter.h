#pragma once
#include "engine/scene/Component.h"

namespace Korvane::Delivery::Game {

// A contest screen's placeholder for a contest picture; its initialise and set-up steps do nothing yet.
class MediaImageSetter final : public Engine::Component {
public:
    void Initialize() {}
    void SetUp() {}
};

}  // namespace Korvane::Delivery::Game
