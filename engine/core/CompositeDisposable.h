#pragma once
#include <vector>

#include "engine/core/Subscription.h"

namespace Engine {

// Releases many subscriptions at once; also releases them when it is destroyed.
class CompositeDisposable {
public:
    CompositeDisposable() = default;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;
    ~CompositeDisposable();

    void Add(Subscription subscription);
    // Disposes every subscription held; the collection stays usable.
    void Dispose();
    size_t Count() const { return items.size(); }

private:
    std::vector<Subscription> items;
};

}  // namespace Engine
