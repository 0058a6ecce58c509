#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MainLoop.h"
#include "engine/core/Subject.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoadOperation.h"

namespace Engine {

class Component;

// Builds the objects of a scene: scene data is code.
using SceneBuilder = std::function<void(Scene&)>;

// The scene service of a main loop: the registry of scene builders, loaded scenes and the persistent scene,
// the life of components (Start and Update at PumpOrder::Scene; scene loads and releasing destroyed objects
// at PumpOrder::LateScene) and lookups over every loaded scene. The newest one is Current().
class SceneManager {
public:
    explicit SceneManager(MainLoop& loop);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    static SceneManager& Current();
    static SceneManager* CurrentOrNull();

    // Registry. A scene is addressed by its name or its path; an empty name is taken from the path's last
    // part without extension ("scenes/views/Lobby.scene" -> "Lobby").
    void Register(std::string name, std::string path, SceneBuilder builder);
    bool IsRegistered(std::string_view nameOrPath) const;

    // Single mode: at this frame's safe point every loaded scene but the persistent one is destroyed and the
    // named scene is built in their place. Returns false (and logs an error) for an unknown scene.
    bool LoadScene(std::string_view nameOrPath);
    // Additive, asynchronous: the scene is built after the given number of frames (SetLoadFrames) at the
    // safe point; none (with an error logged) for an unknown scene.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view nameOrPath);
    // Builds a scene additively now (tests and the first scene of the app).
    Scene* LoadSceneNow(std::string_view nameOrPath);
    void UnloadScene(Scene& scene);
    // Frames an additive load takes (at least 1).
    void SetLoadFrames(int frames) { loadFrames = frames < 1 ? 1 : frames; }

    bool IsLoaded(std::string_view nameOrPath) const;
    Scene* GetScene(std::string_view nameOrPath) const;
    // The loaded scenes in load order, the persistent scene excluded.
    const std::vector<Scene*>& LoadedScenes() const { return loadedView; }
    Scene* ActiveScene() const { return active; }
    void SetActiveScene(Scene& scene) { active = &scene; }
    // The scene new root objects go to: the one being built, else the active scene (created empty on demand).
    Scene& TargetScene();

    Scene& PersistentScene() { return *persistent; }
    // Moves a root object (or the root of the object) into the persistent scene.
    void MakePersistent(GameObject& object);

    // Lookups over the persistent and every loaded scene, active objects only unless stated.
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    std::vector<GameObject*> AllActiveObjects() const;
    void ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachObject(
            [&](GameObject& o) {
                if (!found) found = o.GetComponent<T>();
            },
            includeInactive);
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachObject([&](GameObject& o) { o.GetComponents(out); }, includeInactive);
        return out;
    }

    // Injects now, in the order they were added, the components of `scene` that wait in the open batch or in
    // the batch being closed; they are still woken with the others. A container's owner calls it between creating
    // its singles and running their initialise steps.
    void InjectWaiting(const Scene& scene);

    // Injects components whose scene has no injector of its own (e.g. objects of the persistent scene).
    void SetInjectionHook(std::function<void(Component&)> hook) { injectionHook = std::move(hook); }

    const Observable<Scene*>& OnSceneLoaded() const { return onSceneLoaded; }
    const Observable<Scene*>& OnSceneUnloading() const { return onSceneUnloading; }

    // The pumps, public for tests that drive the scene without a full frame.
    void UpdateComponents();
    void LateUpdate();

    size_t UpdatingComponents() const { return updateCount; }
    size_t PendingDestroyed() const { return graveyard.size(); }

private:
    friend class Component;
    friend class GameObject;
    friend class ObjectBatch;
    friend class Scene;

    struct Entry {
        std::string name;
        std::string path;
        SceneBuilder builder;
    };
    const Entry* FindEntry(std::string_view nameOrPath) const;
    Scene* Build(const Entry& entry);
    void Unload(Scene& scene);
    void RefreshLoadedView();

    // Component life, called by objects.
    void OpenBatch() { ++batchDepth; }
    void CloseBatch();
    void Added(Component& component);
    void RefreshState(Component& component);
    void Wake(Component& component);
    void Inject(Component& component);
    void QueueStart(Component& component);
    void Unqueue(Component& component);
    void Bury(std::unique_ptr<GameObject> object);
    void Bury(std::unique_ptr<Component> component);
    void ReleaseDestroyed();

    MainLoop& loop;
    SceneManager* previous = nullptr;
    std::vector<Entry> registry;
    std::vector<std::unique_ptr<Scene>> scenes;  // loaded scenes in load order
    std::vector<Scene*> loadedView;
    std::unique_ptr<Scene> persistent;
    Scene* active = nullptr;
    Scene* building = nullptr;
    std::string pendingSingle;
    bool hasPendingSingle = false;
    struct PendingLoad {
        std::shared_ptr<SceneLoadOperation> operation;
        const Entry* entry;
    };
    std::vector<PendingLoad> pendingLoads;
    int loadFrames = 1;

    int batchDepth = 0;
    std::vector<Component*> batch;
    std::vector<Component*>* closing = nullptr;  // the closing batch's components while they are injected
    std::vector<Component*> startQueue;
    std::vector<Component*> startBatch;
    std::vector<Component*> updateList;
    size_t updateCount = 0;
    bool needsCompaction = false;
    uint64_t enableSequence = 0;
    std::vector<std::unique_ptr<GameObject>> graveyard;
    std::vector<std::unique_ptr<Component>> componentGraveyard;
    std::vector<std::unique_ptr<Scene>> sceneGraveyard;
    std::function<void(Component&)> injectionHook;
    Subject<Scene*> onSceneLoaded;
    Subject<Scene*> onSceneUnloading;
    Subscription scenePump;
    Subscription latePump;
};

}  // namespace Engine
