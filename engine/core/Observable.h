#pragma once
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Subscription.h"
#include "engine/core/Unit.h"

namespace Engine {

// A read-only stream of values. Subscribers are called in subscription order; an exception thrown by one is
// logged and the others still run.
template <class T>
class Observable {
public:
    using ValueType = T;
    virtual ~Observable() = default;

    virtual Subscription SubscribeFn(std::function<void(const T&)> onNext) const = 0;

    // Accepts a handler of the value or, for any stream, a handler without arguments.
    template <class F>
    Subscription Subscribe(F&& handler) const {
        if constexpr (std::is_invocable_v<F&, const T&>) {
            return SubscribeFn(std::function<void(const T&)>(std::forward<F>(handler)));
        } else {
            static_assert(std::is_invocable_v<F&>, "handler takes the value or nothing");
            return SubscribeFn([h = std::forward<F>(handler)](const T&) mutable { h(); });
        }
    }
};

// An observable made of a subscribe function; the operators return these.
template <class T>
class FunctionObservable final : public Observable<T> {
public:
    using SubscribeFunction = std::function<Subscription(std::function<void(const T&)>)>;
    explicit FunctionObservable(SubscribeFunction fn) : subscribe(std::move(fn)) {}

    Subscription SubscribeFn(std::function<void(const T&)> onNext) const override {
        return subscribe(std::move(onNext));
    }

private:
    SubscribeFunction subscribe;
};

}  // namespace Engine
