#pragma once
#include <string>

namespace Korvane::Entity {

// A scene named by its path ("scenes/views/Lobby"); view scenes are always named this way.
struct SceneReference {
    std::string scenePath;

    bool IsEmpty() const { return scenePath.empty(); }
    friend bool operator==(const SceneReference&, const SceneReference&) = default;
};

}  // namespace Korvane::Entity
