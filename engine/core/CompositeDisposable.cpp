#include "engine/core/CompositeDisposable.h"

namespace Engine {

CompositeDisposable::~CompositeDisposable() { Dispose(); }

void CompositeDisposable::Add(Subscription subscription) {
    // Keep the list short when long-lived owners add many one-off timers.
    if (items.size() >= 64) std::erase_if(items, [](const Subscription& s) { return s.IsDisposed(); });
    items.push_back(std::move(subscription));
}

void CompositeDisposable::Dispose() {
    auto taken = std::move(items);
    items.clear();
    for (auto& s : taken) s.Dispose();
}

}  // namespace Engine
