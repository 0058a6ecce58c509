#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/CallbackGuard.h"
#include "engine/core/Observable.h"

namespace Engine {

// A stream without replay. Emitting runs every current subscriber at once, in subscription order; a subscriber
// added during an emission does not get that value; one removed during an emission is not called any more.
// OnCompleted ends it: the subscribers that asked for the end hear it once, every subscription is released,
// later values are dropped and a later subscriber hears the end at once.
template <class T>
class Subject final : public Observable<T> {
public:
    Subject() : state(std::make_shared<State>()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    void OnCompleted() {
        if (state->completed) return;
        state->completed = true;
        auto snapshot = std::move(state->entries);
        state->entries.clear();
        for (auto& entry : snapshot) {
            if (!entry->alive) continue;
            entry->alive = false;
            if (entry->onCompleted) RunGuarded("Subject.OnCompleted", [&] { entry->onCompleted(); });
        }
    }
    bool IsCompleted() const { return state->completed; }

    void OnNext(const T& value) {
        if (state->completed) return;
        auto snapshot = state->entries;  // later subscribers do not see this value
        for (auto& entry : snapshot) {
            if (!entry->alive) continue;
            RunGuarded("Subject.OnNext", [&] { entry->onNext(value); });
        }
    }
    void OnNext()
        requires std::is_same_v<T, Unit>
    {
        OnNext(Unit{});
    }

    Subscription SubscribeFn(std::function<void(const T&)> onNext) const override {
        return SubscribeWithCompletion(std::move(onNext), nullptr);
    }
    Subscription SubscribeWithCompletion(std::function<void(const T&)> onNext,
                                         std::function<void()> onCompleted) const override {
        if (state->completed) {
            if (onCompleted) RunGuarded("Subject.OnCompleted", [&] { onCompleted(); });
            return Subscription();
        }
        auto entry = std::make_shared<Entry>(Entry{std::move(onNext), std::move(onCompleted), true});
        state->entries.push_back(entry);
        std::weak_ptr<State> weakState = state;
        std::weak_ptr<Entry> weakEntry = entry;
        return Subscription([weakState, weakEntry] {
            auto e = weakEntry.lock();
            if (!e) return;
            e->alive = false;
            if (auto s = weakState.lock()) {
                std::erase_if(s->entries, [&](const std::shared_ptr<Entry>& x) { return x == e; });
            }
        });
    }

    size_t SubscriberCount() const { return state->entries.size(); }

private:
    struct Entry {
        std::function<void(const T&)> onNext;
        std::function<void()> onCompleted;
        bool alive;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
        bool completed = false;
    };
    std::shared_ptr<State> state;
};

}  // namespace Engine
