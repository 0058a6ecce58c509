#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/TransformKind.h"

namespace Engine {

class Component;
class GameObject;

// A loaded scene: its root objects, built by its builder. The persistent scene holds objects that survive
// scene loads.
class Scene {
public:
    Scene(std::string name, std::string path, bool persistent = false);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name; }
    const std::string& Path() const { return path; }
    bool IsPersistent() const { return persistent; }
    bool IsLoaded() const { return loaded; }
    uint64_t Handle() const { return handle; }

    GameObject& CreateRoot(std::string name, TransformKind kind = TransformKind::Plain);
    const std::vector<GameObject*>& RootObjects() const { return roots; }

    // Injects the scene's components (the scene container's injection step); set by the scene's builder or
    // by whoever owns the scene's container. Without one, the scene manager's injection hook is used.
    void SetInjector(std::function<void(Component&)> fn) { injector = std::move(fn); }
    const std::function<void(Component&)>& Injector() const { return injector; }

private:
    friend class GameObject;
    friend class SceneManager;

    void DestroyAll();

    std::string name;
    std::string path;
    bool persistent;
    bool loaded = false;
    uint64_t handle;
    std::vector<GameObject*> roots;  // owned
    std::function<void(Component&)> injector;
};

}  // namespace Engine
