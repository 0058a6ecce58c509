#pragma once
#include "engine/scene/Component.h"

namespace Korvane::Delivery::General {

// An empty developer component kept for the screens that place it.
class MacResolutionSetter final : public Engine::Component {};

}  // namespace Korvane::Delivery::General
