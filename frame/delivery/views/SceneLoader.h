#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace Korvane::Delivery {

// Loads a named scene alone (replacing the loaded scenes), when its object starts or when asked.
class SceneLoader final : public Engine::Component {
public:
    std::string sceneToLoad;
    bool loadOnStart = false;

    // With no scene name: logs "No scene specified to load!" and stays.
    void Load();

protected:
    void Start() override;
};

}  // namespace Korvane::Delivery
