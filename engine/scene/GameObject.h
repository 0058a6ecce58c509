#pragma once
#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/scene/Component.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/TransformKind.h"

namespace Engine {

class RectTransform;
class Scene;
class Transform;

// An object of a scene: a name, a tag, an own active flag, a parent and children, and components. The first
// component is always its transform (a layout rectangle for objects of a canvas). Objects are owned by their
// parent, roots by their scene; they are created through Scene::CreateRoot, CreateChild or Instantiate.
class GameObject {
public:
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // A root object in the scene the scene manager is building or, outside a build, its active scene.
    static GameObject& Create(std::string name, TransformKind kind = TransformKind::Plain);
    // A child; it gets a layout rectangle when this object has one.
    GameObject& CreateChild(std::string name);
    GameObject& CreateChild(std::string name, TransformKind kind);

    // Builds a prefab under parent (a root of the target scene when parent is none); the new objects are
    // injected and woken together once the whole copy exists.
    static GameObject& Instantiate(const PrefabPtr& prefab, GameObject* parent);
    // Copies an object made from a prefab under parent; keepWorld keeps its world placement instead of its
    // local one. Objects without a prefab cannot be copied: logs an error and returns none.
    static GameObject* Clone(const GameObject& original, GameObject* parent, bool keepWorld = false);

    // Destroys the object with its children at once: they leave the hierarchy and every lookup, their
    // components are disabled and destroyed, and their Lifetimes end, so their pending callbacks never run.
    // The memory is released at the frame's safe point, so this is safe from inside the object's own
    // callbacks. Destroying twice does nothing.
    void Destroy();
    static void Destroy(GameObject* object) {
        if (object) object->Destroy();
    }
    bool IsDestroyed() const { return destroyed; }
    const Lifetime& Life() const { return life; }
    Lifetime::Watcher Watch() const { return life.Watch(); }

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    bool CompareTag(std::string_view value) const { return tag == value; }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool value);

    Transform& GetTransform() const { return *transform; }
    RectTransform* GetRectTransform() const { return rectTransform; }
    Scene* GetScene() const { return scene; }
    const PrefabPtr& SourcePrefab() const { return prefab; }

    // Hierarchy.
    GameObject* Parent() const { return parent; }
    const std::vector<GameObject*>& Children() const { return children; }
    size_t ChildCount() const { return children.size(); }
    GameObject* Child(size_t index) const { return index < children.size() ? children[index] : nullptr; }
    // A descendant by name or by a path of names ("UICanvas/ViewContent"), active or not.
    GameObject* Find(std::string_view path) const;
    bool IsChildOf(const GameObject& ancestor) const;
    // Moves the object under newParent (a root of its scene when none), at the end of the children.
    // keepWorld keeps its world position, rotation and scale.
    void SetParent(GameObject* newParent, bool keepWorld = true);
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // Components.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "a component derives from Component");
        static_assert(!std::is_base_of_v<Transform, T>, "every object has its transform already");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& result = *component;
        Attach(std::move(component));
        return result;
    }
    // Destroys one component (not the transform), with the same rules as destroying an object.
    void DestroyComponent(Component& component);

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components) {
            if (c->destroyed) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components) {
            if (c->destroyed) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    // Depth first, this object first; inactive objects only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (GameObject* child : children) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy) return;
        GetComponents(out);
        for (GameObject* child : children) child->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    // This object first, then its ancestors; inactive objects only with includeInactive.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* o = this; o; o = o->parent) {
            if (!includeInactive && !o->activeInHierarchy) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }

    // Named messages: to the components of this object, or of this object and every descendant that is
    // active in the hierarchy (inactive objects receive nothing). Components without a handler ignore them.
    void SendMessage(std::string_view message, const std::any& argument = {});
    void BroadcastMessage(std::string_view message, const std::any& argument = {});

private:
    friend class Scene;
    friend class SceneManager;
    friend class Component;
    friend class RectTransform;

    GameObject(std::string name, Scene& scene, GameObject* parent, TransformKind kind);
    void Attach(std::unique_ptr<Component> component);
    void UpdateActiveInHierarchy();
    void NotifyChildrenChanged();
    void NotifyDimensionsChanged();
    void NotifyChildDimensionsChanged();
    void MarkDestroyed(std::vector<GameObject*>& subtree);

    std::string name;
    std::string tag = "Untagged";
    Scene* scene;
    GameObject* parent;
    std::vector<GameObject*> children;  // owned
    std::vector<std::unique_ptr<Component>> components;
    Transform* transform = nullptr;
    RectTransform* rectTransform = nullptr;  // the transform again when it is a layout rectangle
    PrefabPtr prefab;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool destroyed = false;
    Lifetime life;
};

template <class T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return owner->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner->GetComponentInChildren<T>(includeInactive);
}

}  // namespace Engine

// Every object has a transform; users of objects get its class too (RectTransform.h for layout rectangles).
#include "engine/scene/Transform.h"
