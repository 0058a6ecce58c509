/*
 * Implements a handle whose copies share one state, so disposing one disposes them all. A
 * default-made handle has no state and counts as disposed.
 */
#include "engine/core/Subscription.h"

#include "engine/core/CompositeDisposable.h"

namespace Engine {

Subscription::Subscription(std::function<void()> onDispose)
    : state(std::make_shared<State>(State{std::move(onDispose), false})) {}

void Subscription::Dispose() {
    if (!state || state->disposed) return;
    state->disposed = true;
    // Flag and function are settled before the call, so a nested Dispose returns at once.
    auto fn = std::move(state->onDispose);
    state->onDispose = nullptr;
    if (fn) fn();
}

bool Subscription::IsDisposed() const { return !state || state->disposed; }

Subscription& Subscription::AddTo(CompositeDisposable& collection) {
    collection.Add(*this);
    return *this;
}

}  // namespace Engine
