#pragma once
#include "engine/scene/Component.h"

namespace Engine {
class Text;
}

namespace Korvane::Delivery {

// One row of the snapping vertical panel: a name and a value.
class UIScrollableVerticalCell final : public Engine::Component {
public:
    Engine::Text* nameText = nullptr;
    Engine::Text* valueText = nullptr;

    void Set(const std::string& name, const std::string& value);
};

}  // namespace Korvane::Delivery
