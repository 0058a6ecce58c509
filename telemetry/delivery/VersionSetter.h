#pragma once
#include "engine/scene/Component.h"

namespace Engine {
class Text;
}

namespace Korvane::Utils {

// The version label: "v" + the app's version, or nothing when it is to be hidden in the released build.
class VersionSetter final : public Engine::Component {
public:
    Engine::Text* text = nullptr;  // the label; its own object's when not set
    bool hasToBeHiddenIfLiveBuild = false;

    void Awake() override;
};

}  // namespace Korvane::Utils
