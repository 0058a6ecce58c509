#pragma once
#include "engine/scene/Component.h"

namespace Korvane::Delivery {

// An empty developer component kept for the screens that place it.
class TestCompression final : public Engine::Component {};

}  // namespace Korvane::Delivery
