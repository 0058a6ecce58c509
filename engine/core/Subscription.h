#pragma once
#include <functional>
#include <memory>

namespace Engine {

class CompositeDisposable;

// A handle that ends something that is running: a stream subscription, a timer, a per-frame callback.
// Copies share the same target; disposing is idempotent. Dropping the handle does not end anything.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> onDispose);

    void Dispose();
    bool IsDisposed() const;
    // Hands the subscription to a collection that releases it with the others.
    Subscription& AddTo(CompositeDisposable& collection);

private:
    struct State {
        std::function<void()> onDispose;
        bool disposed = false;
    };
    std::shared_ptr<State> state;
};

}  // namespace Engine
