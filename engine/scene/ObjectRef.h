#pragma once
#include "engine/core/Lifetime.h"

namespace Engine {

// A reference to a component or object that reads as none once its target is destroyed. T has Watch().
template <class T>
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(T* target) : target(target), watcher(target ? target->Watch() : Lifetime::Watcher{}) {}  // NOLINT

    T* Get() const { return watcher.Alive() ? target : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* target = nullptr;
    Lifetime::Watcher watcher;
};

}  // namespace Engine
