#pragma once
#include <any>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Lifetime.h"

namespace Engine {

class GameObject;
class RectTransform;
class Resolver;
class Transform;

// A piece of behaviour or data on a scene object. Its life, driven by the object and the scene manager:
//   Inject (by the scene's container, before anything else) -> Awake (once, when its object is first active)
//   -> OnEnable (each time it becomes enabled and active) -> Start (once, before its first Update)
//   -> Update (every frame while enabled and active) -> OnDisable -> OnDestroy (once, when destroyed).
// Components added while a batch is open (a scene being built, a template being copied, an ObjectBatch) are
// injected and woken together when the batch closes, so their fields can be set first; a component added to
// a live object outside a batch wakes at once.
// When a component is destroyed its Lifetime ends at once: callbacks guarded by it never run again.
class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& Object() const { return *owner; }
    Transform& GetTransform() const;
    // The layout rectangle of the object, or none when the object has a plain transform.
    RectTransform* GetRectTransform() const;
    const std::string& Name() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    // Enabled, its object active in the hierarchy, and not destroyed.
    bool IsActiveAndEnabled() const { return live; }
    bool IsDestroyed() const { return destroyed; }
    bool HasAwoken() const { return awoken; }
    bool HasStarted() const { return started; }
    const Lifetime& Life() const { return life; }
    Lifetime::Watcher Watch() const { return life.Watch(); }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // The injection step: a scene container hands the component its collaborators here.
    virtual void Inject(Resolver& /*resolve*/) {}
    // A named message sent to the object or broadcast under it; a component without a handler ignores it.
    virtual void OnMessage(std::string_view /*message*/, const std::any& /*argument*/) {}
    // A few bits by which an engine area tells its kinds of component apart per frame without a cast
    // (the canvas draw walk); 0 for everything else.
    virtual uint32_t RoleFlags() const { return 0; }
    // Components waiting for their Start in the same frame start in ascending order of this value, equal
    // values in the order they became enabled.
    virtual int StartOrder() const { return 0; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Per-frame step. A component that does not override it costs nothing per frame after its first one.
    // Overrides must not call this base version.
    virtual void Update();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Hierarchy notifications.
    virtual void OnTransformParentChanged() {}
    // A child was added, removed, reordered, activated or deactivated.
    virtual void OnTransformChildrenChanged() {}
    // The object's layout rectangle changed size or anchors.
    virtual void OnRectTransformDimensionsChange() {}
    // The layout rectangle of a child changed size.
    virtual void OnChildRectTransformDimensionsChange() {}
    // Right after the component was put on its object, before injection and Awake: for set-up that geometry
    // reads made while a scene is being built already need (a canvas driving its rectangle).
    virtual void OnAttached() {}

private:
    friend class GameObject;
    friend class SceneManager;

    GameObject* owner = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool live = false;      // OnEnable ran and OnDisable has not
    bool started = false;
    bool destroyed = false;
    bool injected = false;
    bool wantsUpdate = true;  // cleared when the base Update runs: the component has no per-frame step
    int updateSlot = -1;
    int startSlot = -1;
    uint64_t enableSequence = 0;
    Lifetime life;
};

}  // namespace Engine

// The member templates above are defined with GameObject.
#include "engine/scene/GameObject.h"
