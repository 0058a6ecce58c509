#pragma once
#include "engine/scene/Component.h"

namespace Korvane::Delivery::Views {

// A marker on a screen's back control; it has no state and does nothing by itself.
class UIDismissSegue final : public Engine::Component {};

}  // namespace Korvane::Delivery::Views
