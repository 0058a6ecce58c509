#pragma once
#include <any>

#include "engine/scene/Component.h"

namespace Korvane::Delivery {

// Base of list cells: a list hands each cell its item and the item's position in the list's data.
class UIListCell : public Engine::Component {
public:
    virtual void Init(const std::any& /*data*/, int /*index*/) {}
    virtual void Refresh() {}
};

}  // namespace Korvane::Delivery
