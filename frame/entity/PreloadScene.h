#pragma once
#include <vector>

#include "frame/entity/SceneReference.h"

namespace Korvane::Entity {

// An entry of a storyboard configuration's preload list: whenever WhenLoadScene is loaded, the scenes of
// ScenesToLoadAsWell are loaded with it.
struct PreloadScene {
    SceneReference WhenLoadScene;
    std::vector<SceneReference> ScenesToLoadAsWell;
};

}  // namespace Korvane::Entity
