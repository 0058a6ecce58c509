#pragma once
#include "engine/scene/Component.h"

namespace Korvane {

// A label that shows the app's version when its object starts.
class AppVersionTextSetter final : public Engine::Component {
public:
    void Start() override;
};

}  // namespace Korvane
