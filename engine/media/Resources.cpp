/*
 * Keeps a map from path to a typed loader and its cached result, with the types erased to
 * shared_ptr<void>. Background loads go through LoadErased as well, just one frame later, so both
 * kinds share one cache.
 */
#include "engine/media/Resources.h"

#include "engine/core/CallbackGuard.h"
#include "engine/core/MainLoop.h"

namespace Engine {

Resources& Resources::Shared() {
    static Resources shared;
    return shared;
}

void Resources::RegisterErased(std::string path, std::type_index type, std::function<std::shared_ptr<void>()> loader) {
    entries[std::move(path)] = Entry{type, std::move(loader), nullptr, {}};
}

std::shared_ptr<void> Resources::LoadErased(std::string_view path, std::type_index type) {
    auto it = entries.find(path);
    // The type must match exactly, because the caller casts the void pointer back without a check.
    if (it == entries.end() || it->second.type != type) return nullptr;
    Entry& entry = it->second;
    if (entry.held) return entry.held;
    if (auto alive = entry.seen.lock()) {
        entry.held = alive;  // the same object the caller still shows
        return alive;
    }
    std::shared_ptr<void> made;
    RunGuarded("Resources.Load", [&] { made = entry.loader ? entry.loader() : nullptr; });
    // A loader that makes nothing leaves the entry empty, so the next load runs it again.
    entry.held = made;
    entry.seen = made;
    return made;
}

Subscription Resources::LoadAsyncErased(std::string path, std::type_index type,
                                        std::function<void(std::shared_ptr<void>)> done, const Lifetime* owner) {
    MainLoop* loop = MainLoop::CurrentOrNull();
    auto run = life.Guard([this, path = std::move(path), type, done = std::move(done)] { done(LoadErased(path, type)); });
    // Without a main loop there is no next frame: done runs before this returns, and the handle is
    // empty.
    if (!loop) {
        RunGuarded("Resources.LoadAsync", run);
        return {};
    }
    return loop->GetScheduler().NextFrame(std::move(run), owner);
}

bool Resources::IsRegistered(std::string_view path) const { return entries.find(path) != entries.end(); }

bool Resources::IsLoaded(std::string_view path) const {
    auto it = entries.find(path);
    return it != entries.end() && (it->second.held || !it->second.seen.expired());
}

size_t Resources::UnloadUnusedAssets() {
    size_t released = 0;
    for (auto& [path, entry] : entries) {
        // A count of 1 means the cache is the sole owner; the weak `seen` does not add to it.
        if (entry.held && entry.held.use_count() == 1) {
            entry.held.reset();
            ++released;
        }
    }
    return released;
}

size_t Resources::LoadedCount() const {
    size_t count = 0;
    // Counts only what the cache holds, while IsLoaded also accepts an object kept alive
    // elsewhere.
    for (const auto& [path, entry] : entries) count += entry.held ? 1 : 0;
    return count;
}

}  // namespace Engine
