/*
 * Runs scenes and the components in them from two pumps. UpdateComponents starts and updates
 * components; LateUpdate carries out requested loads and then frees what was destroyed, so objects
 * do not vanish under a running update. A new component goes through Added, Inject and
 * RefreshState, which decides from its flags whether it wakes, goes live or goes off. While a
 * batch is open these steps wait, so a whole scene is injected before its first object wakes.
 * Callbacks can re-enter the manager, which is why flags are set before calls and lists are
 * swapped out or blanked instead of erased in place.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/CallbackGuard.h"
#include "engine/core/TaggedLog.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

constexpr Engine::TaggedLog ClassLog{"Scene"};

// The newest manager. Each one remembers its predecessor in previous, and its destructor puts that
// one back.
SceneManager* current = nullptr;

// Takes the text after the last slash and cuts it at the last dot, so "a/b.c.scene" gives "b.c". A
// dot in first place is kept: ".scene" stays ".scene" instead of becoming empty.
std::string NameFromPath(std::string_view path) {
    size_t slash = path.find_last_of('/');
    std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
    size_t dot = base.find_last_of('.');
    if (dot != std::string_view::npos && dot > 0) base = base.substr(0, dot);
    return std::string(base);
}
}  // namespace

// The persistent scene does not go through Build and is not put in scenes, so it is marked loaded
// by hand and the loops that unload every scene pass it by.
SceneManager::SceneManager(MainLoop& loop) : loop(loop), persistent(std::make_unique<Scene>("Persistent", "", true)) {
    persistent->loaded = true;
    previous = current;
    current = this;
    scenePump = loop.AddPump(PumpOrder::Scene, "SceneManager.Update", [this] { UpdateComponents(); });
    latePump = loop.AddPump(PumpOrder::LateScene, "SceneManager.LateUpdate", [this] { LateUpdate(); });
}

// The pumps go first so that no frame step runs on a half-destroyed manager. Current() still
// returns this manager while the scenes are torn down, because callbacks run by the teardown may
// ask for it.
SceneManager::~SceneManager() {
    scenePump.Dispose();
    latePump.Dispose();
    for (auto& p : pendingLoads) p.operation->cancelled = true;
    pendingLoads.clear();
    while (!scenes.empty()) Unload(*scenes.back());
    persistent->DestroyAll();
    ReleaseDestroyed();
    if (current == this) current = previous;
}

SceneManager& SceneManager::Current() {
    if (!current) {
        ClassLog.Error("no scene manager exists");
        std::abort();
    }
    return *current;
}

SceneManager* SceneManager::CurrentOrNull() { return current; }

// ---- Registry and loads ----

void SceneManager::Register(std::string name, std::string path, SceneBuilder builder) {
    if (name.empty()) name = NameFromPath(path);
    registry.push_back(Entry{std::move(name), std::move(path), std::move(builder)});
}

// Paths are compared over the whole registry before names, so a path match wins even against an
// entry registered earlier whose name is the same text. Among equal paths or names the first
// registered wins.
const SceneManager::Entry* SceneManager::FindEntry(std::string_view nameOrPath) const {
    if (nameOrPath.empty()) return nullptr;
    for (auto& e : registry) {
        if (e.path == nameOrPath) return &e;
    }
    for (auto& e : registry) {
        if (e.name == nameOrPath) return &e;
    }
    return nullptr;
}

bool SceneManager::IsRegistered(std::string_view nameOrPath) const { return FindEntry(nameOrPath) != nullptr; }

// Only notes the request; LateUpdate does the work. A second call before then replaces the first,
// so the last scene asked for is the one loaded.
bool SceneManager::LoadScene(std::string_view nameOrPath) {
    if (!FindEntry(nameOrPath)) {
        ClassLog.Error("Scene '" + std::string(nameOrPath) + "' is not in the build");
        return false;
    }
    pendingSingle = std::string(nameOrPath);
    hasPendingSingle = true;
    return true;
}

// The operation is shared between the caller and the waiting list, so the load goes on even if the
// caller drops its pointer.
std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view nameOrPath) {
    const Entry* entry = FindEntry(nameOrPath);
    if (!entry) {
        ClassLog.Error("Scene '" + std::string(nameOrPath) + "' is not in the build");
        return nullptr;
    }
    auto operation = std::make_shared<SceneLoadOperation>(entry->path);
    pendingLoads.push_back(PendingLoad{operation, entry});
    return operation;
}

Scene* SceneManager::LoadSceneNow(std::string_view nameOrPath) {
    const Entry* entry = FindEntry(nameOrPath);
    if (!entry) {
        ClassLog.Error("Scene '" + std::string(nameOrPath) + "' is not in the build");
        return nullptr;
    }
    return Build(*entry);
}

// Fires onSceneLoaded after the batch is closed, so in an outermost build the components are
// already injected and woken by then. Inside another open batch, CloseBatch only lowers the depth
// and waking waits for the outermost close.
Scene* SceneManager::Build(const Entry& entry) {
    scenes.push_back(std::make_unique<Scene>(entry.name, entry.path));
    Scene* scene = scenes.back().get();
    if (!active) active = scene;
    RefreshLoadedView();
    // Saved and restored because a builder or a waking component may build another scene; new root
    // objects then go to the inner scene until it is finished.
    Scene* outer = building;
    building = scene;
    OpenBatch();
    if (entry.builder) RunGuarded("SceneBuilder", [&] { entry.builder(*scene); });
    // Set before the batch closes, so GetScene already finds the scene when its components wake.
    scene->loaded = true;
    CloseBatch();
    building = outer;
    onSceneLoaded.OnNext(scene);
    return scene;
}

void SceneManager::UnloadScene(Scene& scene) {
    if (scene.persistent) return;
    Unload(scene);
}

void SceneManager::Unload(Scene& scene) {
    auto it = std::find_if(scenes.begin(), scenes.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it == scenes.end()) return;
    onSceneUnloading.OnNext(&scene);
    scene.DestroyAll();
    scene.loaded = false;
    // Searched again because the unloading event and the objects' own callbacks may have changed
    // scenes, which makes the old iterator invalid, or may have unloaded this very scene.
    it = std::find_if(scenes.begin(), scenes.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it == scenes.end()) return;
    // The scene is kept until ReleaseDestroyed, since its destroyed objects still point to it.
    sceneGraveyard.push_back(std::move(*it));
    scenes.erase(it);
    if (active == &scene) active = scenes.empty() ? nullptr : scenes.front().get();
    if (building == &scene) building = nullptr;
    RefreshLoadedView();
}

void SceneManager::RefreshLoadedView() {
    loadedView.clear();
    for (auto& s : scenes) loadedView.push_back(s.get());
}

bool SceneManager::IsLoaded(std::string_view nameOrPath) const { return GetScene(nameOrPath) != nullptr; }

// Goes through the scenes in load order and skips one that is still being built, as its loaded
// flag is not yet set.
Scene* SceneManager::GetScene(std::string_view nameOrPath) const {
    if (nameOrPath.empty()) return nullptr;
    for (auto& s : scenes) {
        if (s->loaded && (s->path == nameOrPath || s->name == nameOrPath)) return s.get();
    }
    return nullptr;
}

Scene& SceneManager::TargetScene() {
    if (building) return *building;
    if (!active) {
        scenes.push_back(std::make_unique<Scene>("Untitled", ""));
        active = scenes.back().get();
        active->loaded = true;
        RefreshLoadedView();
    }
    return *active;
}

// Ownership moves with the pointer: the root leaves its old scene's list and joins the persistent
// one, so unloading the old scene no longer destroys it. The scene pointer of every descendant
// must follow, because injection picks the injector by it.
void SceneManager::MakePersistent(GameObject& object) {
    GameObject* root = &object;
    while (root->parent) root = root->parent;
    if (root->destroyed || root->scene == persistent.get()) return;
    std::erase(root->scene->roots, root);
    persistent->roots.push_back(root);
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->scene = persistent.get();
        for (GameObject* c : o->children) stack.push_back(c);
    }
}

// ---- Lookups ----

void SceneManager::ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) const {
    std::vector<GameObject*> stack;
    auto visitScene = [&](const Scene& scene) {
        for (auto it = scene.roots.rbegin(); it != scene.roots.rend(); ++it) stack.push_back(*it);
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            if (o->destroyed || (!includeInactive && !o->activeInHierarchy)) continue;
            fn(*o);
            for (auto it = o->children.rbegin(); it != o->children.rend(); ++it) stack.push_back(*it);
        }
    };
    // Copies of the scene list: fn may load or unload nothing, but may destroy objects (they stay in memory).
    for (Scene* s : std::vector<Scene*>(loadedView)) visitScene(*s);
    visitScene(*persistent);
}

// With a slash, the first part must name an active root and the rest is looked up below it:
// "Canvas/Panel/Button" searches root "Canvas" for "Panel/Button". If that fails, the next root of
// the same name is tried. Without a slash, the first active object of that name in visiting order
// is returned, at whatever depth.
GameObject* SceneManager::Find(std::string_view nameOrPath) const {
    size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        std::string_view rootName = nameOrPath.substr(0, slash);
        GameObject* found = nullptr;
        auto tryScene = [&](const Scene& scene) {
            for (GameObject* root : scene.roots) {
                if (found) return;
                if (root->destroyed || root->name != rootName || !root->activeInHierarchy) continue;
                GameObject* o = root->Find(nameOrPath.substr(slash + 1));
                if (o && o->activeInHierarchy) found = o;
            }
        };
        for (Scene* s : loadedView) tryScene(*s);
        if (!found) tryScene(*persistent);
        return found;
    }
    GameObject* found = nullptr;
    ForEachObject([&](GameObject& o) {
        if (!found && o.name == nameOrPath) found = &o;
    });
    return found;
}

GameObject* SceneManager::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    ForEachObject([&](GameObject& o) {
        if (!found && o.tag == tag) found = &o;
    });
    return found;
}

std::vector<GameObject*> SceneManager::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    ForEachObject([&](GameObject& o) {
        if (o.tag == tag) out.push_back(&o);
    });
    return out;
}

std::vector<GameObject*> SceneManager::AllActiveObjects() const {
    std::vector<GameObject*> out;
    ForEachObject([&](GameObject& o) { out.push_back(&o); });
    return out;
}

// ---- Component life ----

void SceneManager::CloseBatch() {
    if (batchDepth > 0) --batchDepth;
    if (batchDepth > 0) return;
    while (!batch.empty()) {
        std::vector<Component*> list;
        list.swap(batch);
        // Saved because an injection may open and close a batch of its own, which would otherwise
        // lose track of this list for InjectWaiting.
        auto* outer = closing;
        closing = &list;
        for (Component* c : list) Inject(*c);
        closing = outer;
        for (Component* c : list) RefreshState(*c);
    }
}

void SceneManager::Added(Component& component) {
    if (batchDepth > 0) {
        batch.push_back(&component);
        return;
    }
    Inject(component);
    RefreshState(component);
}

// Inject marks what it handles, so CloseBatch later passes over these components for injection and
// still wakes them. The closing list comes first because its components were added earlier.
void SceneManager::InjectWaiting(const Scene& scene) {
    if (closing) {
        for (Component* c : *closing) {
            if (c->owner->scene == &scene) Inject(*c);
        }
    }
    // By index: an injection may add components to the batch, which are injected too when they belong here.
    for (size_t i = 0; i < batch.size(); ++i) {
        Component* c = batch[i];
        if (c->owner->scene == &scene) Inject(*c);
    }
}

void SceneManager::Inject(Component& c) {
    if (c.injected) return;
    // Marked before the call so that a nested InjectWaiting cannot inject it twice. A destroyed
    // component is marked too but gets no injection.
    c.injected = true;
    if (c.destroyed) return;
    Scene* scene = c.owner->scene;
    const auto& injector = scene && scene->injector ? scene->injector : injectionHook;
    if (injector) RunGuarded("Scene.Inject", [&] { injector(c); });
}

// Brings a component in line with its flags and may be called again at any time. A component not
// yet injected is left alone, so changes made while it waits in a batch take effect when the batch
// closes. Awake runs once, as soon as the object is active, even if the component is disabled;
// going live also needs enabled.
void SceneManager::RefreshState(Component& c) {
    if (!c.injected || &c == c.owner->transform) return;
    GameObject& o = *c.owner;
    bool gone = c.destroyed || o.destroyed;
    if (!gone && o.activeInHierarchy && !c.awoken) {
        c.awoken = true;
        RunGuarded("Component.Awake", [&] { c.Awake(); });
        // Read again because Awake may have destroyed the component or its object.
        gone = c.destroyed || o.destroyed;
    }
    bool want = !gone && c.enabled && o.activeInHierarchy && c.awoken;
    if (want && !c.live) {
        c.live = true;
        c.enableSequence = ++enableSequence;
        RunGuarded("Component.OnEnable", [&] { c.OnEnable(); });
        // OnEnable may have switched the component off again through a nested call; it must then
        // not be queued.
        if (!c.live) return;
        if (!c.started) {
            // The first time, the component reaches the update list by way of Start. One that was
            // started before and is enabled again goes straight back to the list.
            QueueStart(c);
        } else if (c.wantsUpdate && c.updateSlot < 0) {
            c.updateSlot = static_cast<int>(updateList.size());
            updateList.push_back(&c);
            ++updateCount;
        }
    } else if (!want && c.live) {
        c.live = false;
        Unqueue(c);
        RunGuarded("Component.OnDisable", [&] { c.OnDisable(); });
    }
}

void SceneManager::QueueStart(Component& c) {
    if (c.startSlot >= 0) return;
    // Serves as a flag only: 1 means queued and -1 not queued, whereas updateSlot is a real index.
    c.startSlot = 1;
    startQueue.push_back(&c);
}

// Entries in startBatch and updateList are blanked, not erased, because UpdateComponents may be
// walking them by index and the other components' updateSlot values must stay right.
void SceneManager::Unqueue(Component& c) {
    if (c.startSlot >= 0) {
        c.startSlot = -1;
        std::erase(startQueue, &c);
        std::replace(startBatch.begin(), startBatch.end(), &c, static_cast<Component*>(nullptr));
    }
    if (c.updateSlot >= 0) {
        updateList[static_cast<size_t>(c.updateSlot)] = nullptr;
        c.updateSlot = -1;
        --updateCount;
        needsCompaction = true;
    }
    // Also when injected early: a component destroyed before its batch closes is not woken.
    if (batchDepth > 0) std::erase(batch, &c);
}

void SceneManager::UpdateComponents() {
    // Start before the first update; components enabled by a Start start in the same frame.
    for (int round = 0; round < 16 && !startQueue.empty(); ++round) {
        startBatch.swap(startQueue);
        startQueue.clear();
        // Lower StartOrder first, then the order of enabling: orders 0, 0, -5 enabled as 1, 2, 3
        // start as 3, 1, 2.
        std::stable_sort(startBatch.begin(), startBatch.end(), [](Component* a, Component* b) {
            int oa = a->StartOrder();
            int ob = b->StartOrder();
            return oa != ob ? oa < ob : a->enableSequence < b->enableSequence;
        });
        for (size_t i = 0; i < startBatch.size(); ++i) {
            Component* c = startBatch[i];
            if (!c) continue;
            c->startSlot = -1;
            if (!c->live || c->started) continue;
            c->started = true;
            RunGuarded("Component.Start", [&] { c->Start(); });
            if (c->live && c->wantsUpdate && c->updateSlot < 0) {
                c->updateSlot = static_cast<int>(updateList.size());
                updateList.push_back(c);
                ++updateCount;
            }
        }
        startBatch.clear();
    }

    // The count is fixed here, so components that join the list during an Update get their first
    // update next frame, while those started above are updated in this one.
    size_t count = updateList.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = updateList[i];
        if (!c) continue;
        RunGuarded("Component.Update", [&] { c->Update(); });
        if (!c->wantsUpdate && c->updateSlot >= 0) {
            updateList[static_cast<size_t>(c->updateSlot)] = nullptr;
            c->updateSlot = -1;
            --updateCount;
            needsCompaction = true;
        }
    }
    if (needsCompaction) {
        // Closes the gaps and keeps the order: [A, null, C] becomes [A, C], and C's updateSlot
        // changes from 2 to 1.
        size_t out = 0;
        for (size_t i = 0; i < updateList.size(); ++i) {
            Component* c = updateList[i];
            if (!c) continue;
            c->updateSlot = static_cast<int>(out);
            updateList[out++] = c;
        }
        updateList.resize(out);
        needsCompaction = false;
    }
}

void SceneManager::LateUpdate() {
    if (hasPendingSingle) {
        // Cleared before any callback runs, so a LoadScene call made while unloading or building
        // is kept for the next LateUpdate.
        hasPendingSingle = false;
        std::string name = std::move(pendingSingle);
        pendingSingle.clear();
        for (auto& p : pendingLoads) p.operation->cancelled = true;
        pendingLoads.clear();
        while (!scenes.empty()) Unload(*scenes.back());
        ReleaseDestroyed();
        if (const Entry* entry = FindEntry(name)) {
            Scene* scene = Build(*entry);
            // Build sets active only when it is null, so the new scene is made active here in
            // either case.
            active = scene;
        }
    }
    if (!pendingLoads.empty()) {
        // Loads asked for during this step wait for the next frame.
        std::vector<PendingLoad> list;
        list.swap(pendingLoads);
        for (size_t i = 0; i < list.size(); ++i) {
            auto& p = list[i];
            auto& op = *p.operation;
            if (op.cancelled) continue;
            ++op.framesDone;
            // With loadFrames at 4, the load reports 0.25, 0.5 and 0.75, then builds the scene in
            // the fourth step and reports 1. With 1, it is built in the first step.
            if (op.framesDone < loadFrames) {
                op.progress = static_cast<float>(op.framesDone) / static_cast<float>(loadFrames);
                op.onProgress.OnNext(op.progress);
                pendingLoads.push_back(p);
                continue;
            }
            op.scene = Build(*p.entry);
            op.progress = 1;
            op.done = true;
            op.onProgress.OnNext(1.0f);
            op.onCompleted.OnNext(Unit{});
            op.onProgress.OnCompleted();
            op.onCompleted.OnCompleted();
        }
    }
    ReleaseDestroyed();
}

void SceneManager::Bury(std::unique_ptr<GameObject> object) { graveyard.push_back(std::move(object)); }

void SceneManager::Bury(std::unique_ptr<Component> component) { componentGraveyard.push_back(std::move(component)); }

// Repeats until both lists stay empty, because destructors may bury more. Scenes go last, after
// the objects that point to them.
void SceneManager::ReleaseDestroyed() {
    while (!graveyard.empty() || !componentGraveyard.empty()) {
        std::vector<std::unique_ptr<GameObject>> objects;
        objects.swap(graveyard);
        std::vector<std::unique_ptr<Component>> parts;
        parts.swap(componentGraveyard);
        parts.clear();  // before the objects: a component may still look at its object when it goes
        objects.clear();
    }
    sceneGraveyard.clear();
}

}  // namespace Engine
