#pragma once
#include "engine/scene/Component.h"

namespace Korvane::Delivery {

// A marker component for the bouncing bar of the scroll views; it has no behaviour of its own.
class UIBouncyBar final : public Engine::Component {};

}  // namespace Korvane::Delivery
