/*
 * Creates and owns a scene's root objects, and gives each scene the next handle from one counter
 * that starts at 1.
 */
#include "engine/scene/Scene.h"


#include "engine/scene/GameObject.h"

namespace Engine {
namespace {
uint64_t nextHandle = 1;
}

Scene::Scene(std::string name, std::string path, bool persistent)
    : name(std::move(name)), path(std::move(path)), persistent(persistent), handle(nextHandle++) {}

Scene::~Scene() {
    for (GameObject* root : roots) delete root;
}

GameObject& Scene::CreateRoot(std::string objectName, TransformKind kind) {
    auto* object = new GameObject(std::move(objectName), *this, nullptr, kind);
    roots.push_back(object);
    return *object;
}

void Scene::DestroyAll() {
    // Walks a copy, so the root list may change while objects are being destroyed.
    auto list = roots;
    for (GameObject* root : list) root->Destroy();
}

}  // namespace Engine
