#pragma once
#include <functional>
#include <memory>
#include <utility>

namespace Engine {

// Tells callbacks whether their owner still exists. An owner keeps a Lifetime member; a callback that may
// arrive after the owner is gone is wrapped with Guard (or holds Watch()) and then does nothing.
class Lifetime {
public:
    class Watcher {
    public:
        Watcher() = default;
        bool Alive() const { return tied && !token.expired(); }
        bool Tied() const { return tied; }

    private:
        friend class Lifetime;
        explicit Watcher(std::weak_ptr<char> t) : token(std::move(t)), tied(true) {}
        std::weak_ptr<char> token;
        bool tied = false;
    };

    Lifetime() : token(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) : token(std::make_shared<char>(0)) {}  // a copy is a new owner
    Lifetime& operator=(const Lifetime&) { return *this; }

    Watcher Watch() const { return Watcher(token); }
    // Ends the life early (e.g. on Dispose); watchers see it gone.
    void End() { token = std::make_shared<char>(0); }

    template <class F>
    auto Guard(F fn) const {
        return [w = Watch(), fn = std::move(fn)](auto&&... args) mutable {
            if (w.Alive()) fn(std::forward<decltype(args)>(args)...);
        };
    }

private:
    std::shared_ptr<char> token;
};

}  // namespace Engine
