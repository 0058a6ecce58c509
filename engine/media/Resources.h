#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/Lifetime.h"
#include "engine/core/Subscription.h"

namespace Engine {

// The app's resources by path ("Sprites/Hands/Rock/0"): each path has a loader that makes its asset (our
// built-in pictures and sounds are drawn or synthesised by code on first use). A loaded asset stays cached
// until UnloadUnusedAssets finds that nothing but the cache holds it; loading it again later makes it anew.
// Loads at once return the asset; loads in the background hand it over on the next frame.
class Resources {
public:
    template <class T>
    using Loader = std::function<std::shared_ptr<T>()>;

    static Resources& Shared();

    // A later registration of the same path replaces the loader (and drops the cached asset).
    template <class T>
    void Register(std::string path, Loader<T> loader) {
        RegisterErased(std::move(path), typeid(std::remove_const_t<T>),
                       [loader = std::move(loader)]() -> std::shared_ptr<void> {
                           return std::const_pointer_cast<std::remove_const_t<T>>(loader());
                       });
    }

    // The asset at `path`, or nothing when the path is unknown, its loader made nothing or the asset is of
    // another type.
    template <class T>
    std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<std::remove_const_t<T>>(LoadErased(path, typeid(std::remove_const_t<T>)));
    }

    // Hands the asset (or nothing) to `done` on the next frame of the main loop. Disposing the handle, or
    // the end of `owner`, cancels the wait.
    template <class T>
    Subscription LoadAsync(std::string path, std::function<void(std::shared_ptr<T>)> done,
                           const Lifetime* owner = nullptr) {
        return LoadAsyncErased(std::move(path), typeid(std::remove_const_t<T>),
                               [done = std::move(done)](std::shared_ptr<void> asset) {
                                   done(std::static_pointer_cast<std::remove_const_t<T>>(std::move(asset)));
                               },
                               owner);
    }

    bool IsRegistered(std::string_view path) const;
    bool IsLoaded(std::string_view path) const;
    // Releases every cached asset that nothing else holds; returns how many.
    size_t UnloadUnusedAssets();
    size_t LoadedCount() const;

private:
    struct Entry {
        std::type_index type = typeid(void);
        std::function<std::shared_ptr<void>()> loader;
        std::shared_ptr<void> held;
        std::weak_ptr<void> seen;  // still alive in a caller's hands after an unload
    };

    void RegisterErased(std::string path, std::type_index type, std::function<std::shared_ptr<void>()> loader);
    std::shared_ptr<void> LoadErased(std::string_view path, std::type_index type);
    Subscription LoadAsyncErased(std::string path, std::type_index type,
                                 std::function<void(std::shared_ptr<void>)> done, const Lifetime* owner);

    std::map<std::string, Entry, std::less<>> entries;
    Lifetime life;  // a background load that outlives the registry does nothing
};

}  // namespace Engine
