#pragma once

namespace Engine {

// While a batch is open, new objects and components wait; when the outermost batch closes, they are
// injected (each by its scene's injector) and then woken (Awake, OnEnable) in the order they were added.
// Scene builds and copies of prefabs run inside a batch; code that adds components at run time and wants
// to set their fields before Awake opens one itself.
class ObjectBatch {
public:
    ObjectBatch();
    ~ObjectBatch();
    ObjectBatch(const ObjectBatch&) = delete;
    ObjectBatch& operator=(const ObjectBatch&) = delete;
};

}  // namespace Engine
