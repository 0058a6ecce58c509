#pragma once
#include <stdexcept>
#include <string>
#include <typeindex>

namespace Engine {

std::string TypeDisplayName(const std::type_index& type);

// A binding that the container does not have.
class MissingBinding : public std::runtime_error {
public:
    explicit MissingBinding(const std::string& typeName)
        : std::runtime_error("No binding for " + typeName), typeName(typeName) {}
    std::string typeName;
};

// What an object's injection step receives: its collaborators by interface or class.
class Resolver {
public:
    virtual ~Resolver() = default;

    // The bound object; throws MissingBinding, which the container turns into its build error.
    template <class T>
    T& Get() {
        if (T* found = TryGet<T>()) return *found;
        throw MissingBinding(TypeDisplayName(std::type_index(typeid(T))));
    }
    template <class T>
    T* TryGet() {
        return static_cast<T*>(Find(std::type_index(typeid(T))));
    }

    virtual void* Find(const std::type_index& type) = 0;
};

}  // namespace Engine
