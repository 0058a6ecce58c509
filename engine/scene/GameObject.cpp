/*
 * Builds and changes the tree of scene objects: creation, copying, activation, reparenting,
 * destruction, lookup and messages. A parent owns its children through raw pointers and its
 * components through unique pointers, so deleting an object deletes its subtree. Component hooks
 * run inside many of these calls and may change the same tree, which is why loops copy their list
 * or recheck state. SetParent updates links, then placement, then active flags, and only then
 * notifies. Destroy ends lives and runs OnDestroy before the storage is handed over.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/core/CallbackGuard.h"
#include "engine/core/TaggedLog.h"
#include "engine/scene/ObjectBatch.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace Engine {

namespace {
constexpr Engine::TaggedLog ClassLog{"Scene"};
}  // namespace

GameObject::GameObject(std::string name, Scene& scene, GameObject* parent, TransformKind kind)
    : name(std::move(name)), scene(&scene), parent(parent) {
    std::unique_ptr<Transform> t;
    if (kind == TransformKind::Rect) {
        auto r = std::make_unique<RectTransform>();
        rectTransform = r.get();
        t = std::move(r);
    } else {
        t = std::make_unique<Transform>();
    }
    // The transform is wired up by hand instead of through Attach: it gets no OnAttached call and
    // no hand-over to the scene manager, and its update and injection steps are marked as settled.
    t->owner = this;
    t->wantsUpdate = false;
    t->injected = true;
    transform = t.get();
    components.push_back(std::move(t));
    activeInHierarchy = parent ? parent->activeInHierarchy : true;
}

GameObject::~GameObject() {
    for (GameObject* child : children) delete child;
    children.clear();
    // Components go in reverse order so that the transform, which others may read, goes last.
    while (!components.empty()) components.pop_back();
}

GameObject& GameObject::Create(std::string name, TransformKind kind) {
    return SceneManager::Current().TargetScene().CreateRoot(std::move(name), kind);
}

GameObject& GameObject::CreateChild(std::string childName) {
    return CreateChild(std::move(childName), GetRectTransform() ? TransformKind::Rect : TransformKind::Plain);
}

GameObject& GameObject::CreateChild(std::string childName, TransformKind kind) {
    auto* child = new GameObject(std::move(childName), *scene, this, kind);
    // A child made under a destroyed parent is born destroyed, so Attach and SetActive treat it as
    // dead; the parent still owns and frees it.
    if (destroyed) child->destroyed = true;
    children.push_back(child);
    NotifyChildrenChanged();
    return *child;
}

GameObject& GameObject::Instantiate(const PrefabPtr& prefab, GameObject* parent) {
    // While the batch is open, components added by the prefab's build wait, so injection and Awake
    // meet a finished object.
    ObjectBatch batch;
    if (!prefab) {
        ClassLog.Error("Instantiate without a prefab");
        return parent ? parent->CreateChild("Missing prefab")
                      : SceneManager::Current().TargetScene().CreateRoot("Missing prefab");
    }
    GameObject& root = parent ? parent->CreateChild(prefab->name, prefab->kind)
                              : SceneManager::Current().TargetScene().CreateRoot(prefab->name, prefab->kind);
    root.prefab = prefab;
    if (prefab->build) RunGuarded("Prefab.Build", [&] { prefab->build(root); });
    return root;
}

// Copies by building the prefab afresh, then carrying over the root's name, tag, placement and own
// active flag. Later changes to component fields or to children are not carried over, and an
// object without a prefab gives null.
GameObject* GameObject::Clone(const GameObject& original, GameObject* parent, bool keepWorld) {
    if (!original.prefab) {
        ClassLog.Error("cannot copy " + original.name + ": it was not made from a prefab");
        return nullptr;
    }
    ObjectBatch batch;
    GameObject& copy = Instantiate(original.prefab, parent);
    copy.name = original.name;
    copy.tag = original.tag;
    Transform& from = original.GetTransform();
    Transform& to = copy.GetTransform();
    auto* fromRect = original.GetRectTransform();
    auto* toRect = copy.GetRectTransform();
    if (fromRect && toRect) {
        toRect->SetAnchors(fromRect->AnchorMin(), fromRect->AnchorMax());
        toRect->SetPivot(fromRect->Pivot());
        toRect->SetSizeDelta(fromRect->SizeDelta());
        toRect->SetAnchoredPosition(fromRect->AnchoredPosition());
    }
    if (keepWorld) {
        to.SetPosition(from.Position());
        to.SetRotation(from.Rotation());
        Vector3 parentScale = parent ? parent->GetTransform().LossyScale() : Vector3::One();
        Vector3 world = from.LossyScale();
        // Local scale is world scale over parent scale: world 2 under a parent scaled 4 gives 0.5.
        // A parent scale of 0 leaves the world value as it is.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        to.SetLocalScale({div(world.x, parentScale.x), div(world.y, parentScale.y), div(world.z, parentScale.z)});
    } else {
        to.SetLocalPosition(from.LocalPosition());
        to.SetLocalRotation(from.LocalRotation());
        to.SetLocalScale(from.LocalScale());
    }
    copy.SetActive(original.activeSelf);
    return &copy;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner = this;
    components.push_back(std::move(component));
    RunGuarded("Component.OnAttached", [&] { c.OnAttached(); });
    // On a destroyed object the component is stored but its life ends here, and it is never passed
    // to the manager.
    if (destroyed) {
        c.destroyed = true;
        c.injected = true;
        c.life.End();
        return;
    }
    if (auto* manager = SceneManager::CurrentOrNull()) {
        manager->Added(c);
    } else {
        c.injected = true;
    }
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value || destroyed) return;
    activeSelf = value;
    UpdateActiveInHierarchy();
    if (parent) parent->NotifyChildrenChanged();
}

// Recomputes the cached flag and cascades only on a change. Switching on an object under an
// inactive parent sets activeSelf, yet the result stays false and the call ends at once; the
// parent's later activation picks it up.
void GameObject::UpdateActiveInHierarchy() {
    bool now = !destroyed && activeSelf && (parent ? parent->activeInHierarchy : true);
    if (now == activeInHierarchy) return;
    activeInHierarchy = now;
    auto* manager = SceneManager::CurrentOrNull();
    if (manager) {
        // A copy, because hooks set off by RefreshState may add or remove components while the
        // loop runs.
        std::vector<Component*> list;
        list.reserve(components.size());
        for (auto& c : components) list.push_back(c.get());
        for (Component* c : list) {
            if (activeInHierarchy != now) return;  // a hook changed it again; that change cascaded itself
            manager->RefreshState(*c);
        }
    }
    auto kids = children;
    for (GameObject* child : kids) {
        if (activeInHierarchy != now) return;
        if (child->parent == this) child->UpdateActiveInHierarchy();
    }
}

void GameObject::NotifyChildrenChanged() {
    if (destroyed) return;
    // Indexed with the size read afresh each turn, since a hook may attach a component and
    // reallocate the vector, which would break iterators.
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->live) RunGuarded("Component.OnTransformChildrenChanged", [&] { c->OnTransformChildrenChanged(); });
    }
}

void GameObject::NotifyDimensionsChanged() {
    if (destroyed) return;
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->live) {
            RunGuarded("Component.OnRectTransformDimensionsChange", [&] { c->OnRectTransformDimensionsChange(); });
        }
    }
}

void GameObject::NotifyChildDimensionsChanged() {
    if (destroyed) return;
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->live) {
            RunGuarded("Component.OnChildRectTransformDimensionsChange",
                       [&] { c->OnChildRectTransformDimensionsChange(); });
        }
    }
}

// Lists each parent before its children, the order in which Destroy then handles them. Marking the
// whole subtree before any hook runs makes nested Destroy, SetActive or SetParent calls on its
// objects return without effect.
void GameObject::MarkDestroyed(std::vector<GameObject*>& subtree) {
    destroyed = true;
    subtree.push_back(this);
    for (GameObject* child : children) child->MarkDestroyed(subtree);
}

// Works in whole passes over the subtree: detach, disable, end lives, run OnDestroy, release. By
// the first OnDestroy hook every listed object is inactive and its life is over.
void GameObject::Destroy() {
    if (destroyed) return;
    auto* manager = SceneManager::CurrentOrNull();
    std::vector<GameObject*> subtree;
    MarkDestroyed(subtree);

    // Leave the hierarchy at once, so no lookup finds the object any more.
    std::unique_ptr<GameObject> owned(this);
    if (parent) {
        std::erase(parent->children, this);
        parent->NotifyChildrenChanged();
    } else if (scene) {
        std::erase(scene->roots, this);
    }

    // Disable everything, end every life (so pending callbacks of the subtree never run), then destroy.
    for (GameObject* o : subtree) {
        o->activeInHierarchy = false;
        if (!manager) continue;
        for (size_t i = 0; i < o->components.size(); ++i) manager->RefreshState(*o->components[i]);
    }
    for (GameObject* o : subtree) {
        o->life.End();
        for (auto& c : o->components) c->life.End();
    }
    for (GameObject* o : subtree) {
        for (size_t i = 0; i < o->components.size(); ++i) {
            Component* c = o->components[i].get();
            // A component can already be marked when its own OnDestroy, run from DestroyComponent,
            // destroys the whole object; it must not get the hook twice.
            if (c->destroyed) continue;
            c->destroyed = true;
            if (manager) manager->Unqueue(*c);
            if (c->awoken) RunGuarded("Component.OnDestroy", [&] { c->OnDestroy(); });
        }
    }
    if (manager) {
        manager->Bury(std::move(owned));
    } else {
        owned.reset();
    }
}

void GameObject::DestroyComponent(Component& component) {
    if (&component == transform) {
        ClassLog.Error("the transform of " + name + " cannot be destroyed");
        return;
    }
    if (component.destroyed || component.owner != this) return;
    auto it = std::find_if(components.begin(), components.end(),
                           [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
    if (it == components.end()) return;
    auto* manager = SceneManager::CurrentOrNull();
    // Marked before any hook can run, so a nested call for the same component ends at the check
    // above.
    component.destroyed = true;
    if (manager) manager->RefreshState(component);
    component.life.End();
    if (manager) manager->Unqueue(component);
    if (component.awoken) RunGuarded("Component.OnDestroy", [&] { component.OnDestroy(); });
    // Searched again because OnDestroy may have changed the vector, leaving the first iterator
    // invalid.
    it = std::find_if(components.begin(), components.end(),
                      [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
    if (it == components.end()) return;
    std::unique_ptr<Component> owned = std::move(*it);
    components.erase(it);
    if (manager) {
        manager->Bury(std::move(owned));
    }
}

// Walks the path one name at a time, taking the first undestroyed child of that name at each level
// without backtracking. If two children are called a and only the second holds b, a/b gives null.
// Empty parts are skipped, so a//b equals a/b, and a path with no names gives null.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (GameObject* child : current->children) {
            if (!child->destroyed && child->name == part) {
                next = child;
                break;
            }
        }
        current = next;
    }
    return current == this ? nullptr : const_cast<GameObject*>(current);
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = parent; o; o = o->parent) {
        if (o == &ancestor) return true;
    }
    return false;
}

// A null parent makes the object a root of its present scene. With keepWorld false the local
// placement is kept, so the object may move in the world. Cycles are refused before anything
// changes.
void GameObject::SetParent(GameObject* newParent, bool keepWorld) {
    if (destroyed || newParent == parent) return;
    if (newParent == this || (newParent && newParent->IsChildOf(*this))) {
        ClassLog.Error(name + " cannot become a child of its own descendant");
        return;
    }
    if (newParent && newParent->destroyed) return;
    // Read while the old parent is still linked; afterwards the same calls would answer in terms
    // of the new one.
    Vector3 worldPosition = transform->Position();
    float worldRotation = transform->Rotation();
    Vector3 worldScale = transform->LossyScale();

    GameObject* oldParent = parent;
    if (oldParent) {
        std::erase(oldParent->children, this);
    } else if (scene) {
        std::erase(scene->roots, this);
    }
    parent = newParent;
    Scene* newScene = newParent ? newParent->scene : scene;
    if (newParent) {
        newParent->children.push_back(this);
    } else {
        scene->roots.push_back(this);
    }
    if (newScene != scene) {
        // Each descendant holds its own scene pointer, so the whole subtree is switched over.
        std::vector<GameObject*> stack{this};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            o->scene = newScene;
            for (GameObject* c : o->children) stack.push_back(c);
        }
    }
    if (keepWorld) {
        transform->SetPosition(worldPosition);
        transform->SetRotation(worldRotation);
        Vector3 ps = newParent ? newParent->transform->LossyScale() : Vector3::One();
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        transform->SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
    UpdateActiveInHierarchy();
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->live) RunGuarded("Component.OnTransformParentChanged", [&] { c->OnTransformParentChanged(); });
    }
    if (oldParent) oldParent->NotifyChildrenChanged();
    if (newParent) newParent->NotifyChildrenChanged();
}

size_t GameObject::SiblingIndex() const {
    const auto& list = parent ? parent->children : scene->roots;
    auto it = std::find(list.begin(), list.end(), this);
    return static_cast<size_t>(it - list.begin());
}

// The index counts positions after the object has been taken out: in A, B, C, moving A to 1 gives
// B, A, C. Larger values are clamped to the end, which SetAsLastSibling relies on.
void GameObject::SetSiblingIndex(size_t index) {
    if (destroyed) return;
    auto& list = parent ? parent->children : scene->roots;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    if (index > list.size()) index = list.size();
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), this);
    if (parent) parent->NotifyChildrenChanged();
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(static_cast<size_t>(-1)); }

void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

// Reaches inactive objects too, unlike BroadcastMessage. The list is copied first, so a component
// attached by a handler misses this message, and both destroyed flags are tested each turn because
// a handler may destroy a component or the object.
void GameObject::SendMessage(std::string_view message, const std::any& argument) {
    std::vector<Component*> list;
    list.reserve(components.size());
    for (auto& c : components) list.push_back(c.get());
    for (Component* c : list) {
        if (c->destroyed || destroyed) continue;
        RunGuarded("Component.OnMessage", [&] { c->OnMessage(message, argument); });
    }
}

void GameObject::BroadcastMessage(std::string_view message, const std::any& argument) {
    if (!activeInHierarchy) return;
    // Collected first, so that objects created by a handler do not receive this message.
    std::vector<GameObject*> objects;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy) continue;
        objects.push_back(o);
        // Pushed in reverse so that the first child is popped first: a root with children A and B,
        // A holding C, gives root, A, C, B.
        for (auto it = o->children.rbegin(); it != o->children.rend(); ++it) stack.push_back(*it);
    }
    // Destroy ends an object's life, so these watchers tell whether an earlier handler destroyed a
    // later receiver before its pointer is used. Deactivation alone does not stop delivery.
    std::vector<Lifetime::Watcher> alive;
    alive.reserve(objects.size());
    for (GameObject* o : objects) alive.push_back(o->life.Watch());
    for (size_t i = 0; i < objects.size(); ++i) {
        if (!alive[i].Alive()) continue;
        objects[i]->SendMessage(message, argument);
    }
}

}  // namespace Engine
