#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/TransformKind.h"

namespace Engine {

class GameObject;

// A template of objects written as code: Build fills a new root object (children, components, fields).
// An object made from a prefab remembers it, so GameObject::Clone can make copies of it later; the copy
// also takes over the original root's active flag and its local placement.
struct Prefab {
    std::string name;
    TransformKind kind = TransformKind::Plain;
    std::function<void(GameObject& root)> build;
};

using PrefabPtr = std::shared_ptr<const Prefab>;

inline PrefabPtr MakePrefab(std::string name, TransformKind kind, std::function<void(GameObject&)> build) {
    return std::make_shared<const Prefab>(Prefab{std::move(name), kind, std::move(build)});
}

}  // namespace Engine
