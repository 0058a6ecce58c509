#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Resolver.h"

namespace Engine {

// An object may have `void Inject(Resolver&)` (its collaborators, once) and `void OnInjected()` (a set-up step
// right after its own injection).
template <class T>
concept HasInject = requires(T& t, Resolver& r) { t.Inject(r); };
template <class T>
concept HasOnInjected = requires(T& t) { t.OnInjected(); };

// Creates copies through the container so that each copy gets its collaborators.
template <class T>
class Factory {
public:
    explicit Factory(std::function<std::unique_ptr<T>()> create) : create(std::move(create)) {}
    std::unique_ptr<T> Create() const { return create(); }

private:
    std::function<std::unique_ptr<T>()> create;
};

// A pool of copies: Spawn reuses a despawned one or makes a new one; the pool owns every copy.
template <class T>
class Pool {
public:
    explicit Pool(std::function<std::unique_ptr<T>()> create) : create(std::move(create)) {}
    T& Spawn() {
        if (!free.empty()) {
            T* item = free.back();
            free.pop_back();
            return *item;
        }
        all.push_back(create());
        return *all.back();
    }
    void Despawn(T& item) { free.push_back(&item); }
    size_t Size() const { return all.size(); }
    size_t FreeCount() const { return free.size(); }

private:
    std::function<std::unique_ptr<T>()> create;
    std::vector<std::unique_ptr<T>> all;
    std::vector<T*> free;
};

// The dependency container: an app-wide one and a child per scene (lookup in the child first, then its
// parent). Building has two steps. CreateAndInject creates every single in binding order and injects it; a
// single that another needs while being injected is created and injected at that resolution, before the one
// that needs it goes on (so its set-up on injection has run by then), and a single resolved again while its
// own injection runs is handed out as it stands (so cycles between singles work). Lazy singles wait for their
// first resolution. Initialize then runs every Initialize once in binding order: the owner of the container
// injects its own objects (screens, widgets) in between, so that no initialise step meets an object without
// its collaborators. Dispose runs in reverse order. Instances are existing objects the container never
// creates or disposes. A missing binding fails the build with a message naming the class.
class Container final : public Resolver {
public:
    explicit Container(std::string name, Container* parent = nullptr);
    ~Container() override;
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    // T is created by the container and resolvable as T and as each of Interfaces.
    template <class T, class... Interfaces>
    void BindSingle(bool lazy = false) {
        static_assert((std::is_base_of_v<Interfaces, T> && ...), "a single binds only interfaces it implements");
        auto& b = AddBinding(std::type_index(typeid(T)), lazy ? Kind::LazySingle : Kind::Single);
        b.create = [] { return static_cast<void*>(new T()); };
        b.destroy = [](void* p) { delete static_cast<T*>(p); };
        b.inject = [](void* p, Resolver& r) {
            if constexpr (HasInject<T>) static_cast<T*>(p)->Inject(r);
            if constexpr (HasOnInjected<T>) static_cast<T*>(p)->OnInjected();
        };
        if constexpr (std::is_base_of_v<Initializable, T>) {
            b.initialize = [](void* p) { static_cast<Initializable*>(static_cast<T*>(p))->Initialize(); };
        }
        if constexpr (std::is_base_of_v<Disposable, T>) {
            b.dispose = [](void* p) { static_cast<Disposable*>(static_cast<T*>(p))->Dispose(); };
        }
        AddKey<T, T>(b.index);
        (AddKey<T, Interfaces>(b.index), ...);
    }
    template <class T, class... Interfaces>
    void BindLazySingle() {
        BindSingle<T, Interfaces...>(true);
    }

    // An existing object, resolvable as T and as each of Interfaces; never created, injected or disposed here.
    template <class T, class... Interfaces>
    void BindInstance(T& object) {
        auto& b = AddBinding(std::type_index(typeid(T)), Kind::Instance);
        b.object = static_cast<void*>(&object);
        AddKey<T, T>(b.index);
        (AddKey<T, Interfaces>(b.index), ...);
    }

    // Factory<T> and Pool<T>: every copy they make is injected from this container.
    template <class T>
    void BindFactory(std::function<std::unique_ptr<T>()> make) {
        auto* self = this;
        auto factory = std::make_shared<Factory<T>>([self, make] {
            auto item = make();
            self->InjectObject(*item);
            return item;
        });
        owned.push_back(factory);
        BindInstance<Factory<T>>(*factory);
    }
    template <class T>
    void BindPool(std::function<std::unique_ptr<T>()> make) {
        auto* self = this;
        auto pool = std::make_shared<Pool<T>>([self, make] {
            auto item = make();
            self->InjectObject(*item);
            return item;
        });
        owned.push_back(pool);
        BindInstance<Pool<T>>(*pool);
    }

    // Injects an object the container does not own (a scene object), with the same steps as a single.
    template <class T>
    void InjectObject(T& object) {
        if constexpr (HasInject<T>) object.Inject(*this);
        if constexpr (HasOnInjected<T>) object.OnInjected();
    }

    // Creates and injects every eager single. Returns the error text when a binding was missing (it is also
    // logged); a failed container never initialises.
    std::optional<std::string> CreateAndInject();
    // Runs the initialise steps, once, in binding order; a lazy single created later initialises at once.
    void Initialize();
    // Both steps, for a container whose owner has no objects of its own to inject in between.
    std::optional<std::string> Build();
    // Disposes every created single in reverse binding order, then destroys them. Idempotent.
    void Dispose();

    void* Find(const std::type_index& type) override;
    // Created and injected without a missing binding.
    bool IsBuilt() const { return built; }
    bool IsInitialized() const { return initialized; }
    const std::string& Name() const { return name; }
    Container* Parent() const { return parent; }
    // The bound classes in binding order, as short names ("LoginUser").
    std::vector<std::string> BindingNames() const;
    // Whether this container itself (not its parent) binds the type.
    bool HasOwnBinding(const std::type_index& type) const { return keys.count(type) != 0; }

private:
    enum class Kind { Single, LazySingle, Instance };
    struct Binding {
        size_t index = 0;
        std::type_index type;
        Kind kind;
        std::function<void*()> create;
        std::function<void(void*)> destroy;
        std::function<void(void*, Resolver&)> inject;
        std::function<void(void*)> initialize;
        std::function<void(void*)> dispose;
        void* object = nullptr;
        bool injected = false;
        bool initialized = false;
    };
    struct Key {
        size_t binding;
        void* (*cast)(void*);
    };

    template <class T, class I>
    void AddKey(size_t bindingIndex) {
        keys[std::type_index(typeid(I))] =
            Key{bindingIndex, [](void* p) { return static_cast<void*>(static_cast<I*>(static_cast<T*>(p))); }};
    }
    Binding& AddBinding(std::type_index type, Kind kind);
    void Create(Binding& b);
    void InjectBinding(Binding& b);
    void InitializeBinding(Binding& b);

    std::string name;
    Container* parent;
    std::vector<std::unique_ptr<Binding>> bindings;
    std::unordered_map<std::type_index, Key> keys;
    std::vector<std::shared_ptr<void>> owned;
    std::vector<size_t> creationOrder;
    bool built = false;
    bool creating = false;
    bool initializing = false;
    bool initialized = false;
    bool disposed = false;
};

}  // namespace Engine
