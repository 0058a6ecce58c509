#pragma once
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Subscription.h"
#include "engine/core/Unit.h"

namespace Engine {

// A read-only stream of values. Subscribers are called in subscription order; an exception thrown by one is
// logged and the others still run. A stream may end: it then tells the subscribers that asked for it (once,
// after its last value) and sends nothing more. Most streams never end.
template <class T>
class Observable {
public:
    using ValueType = T;
    virtual ~Observable() = default;

    virtual Subscription SubscribeFn(std::function<void(const T&)> onNext) const = 0;
    // With the end: onCompleted runs once when the stream ends (at once when it has already ended). The
    // default is a stream that never ends.
    virtual Subscription SubscribeWithCompletion(std::function<void(const T&)> onNext,
                                                 std::function<void()> onCompleted) const {
        (void)onCompleted;
        return SubscribeFn(std::move(onNext));
    }

    // Accepts a handler of the value or, for any stream, a handler without arguments.
    template <class F>
    Subscription Subscribe(F&& handler) const {
        return SubscribeFn(ValueHandler(std::forward<F>(handler)));
    }
    template <class F, class C>
    Subscription Subscribe(F&& handler, C&& onCompleted) const {
        return SubscribeWithCompletion(ValueHandler(std::forward<F>(handler)),
                                       std::function<void()>(std::forward<C>(onCompleted)));
    }

private:
    template <class F>
    static std::function<void(const T&)> ValueHandler(F&& handler) {
        if constexpr (std::is_invocable_v<F&, const T&>) {
            return std::function<void(const T&)>(std::forward<F>(handler));
        } else {
            static_assert(std::is_invocable_v<F&>, "handler takes the value or nothing");
            return [h = std::forward<F>(handler)](const T&) mutable { h(); };
        }
    }
};

// An observable made of a subscribe function; the operators return these. One made WithCompletion passes
// the subscriber's end handler on (an empty one when the subscriber did not ask for the end).
template <class T>
class FunctionObservable final : public Observable<T> {
public:
    using SubscribeFunction = std::function<Subscription(std::function<void(const T&)>)>;
    using CompletingFunction = std::function<Subscription(std::function<void(const T&)>, std::function<void()>)>;
    explicit FunctionObservable(SubscribeFunction fn)
        : subscribe([fn = std::move(fn)](std::function<void(const T&)> onNext, std::function<void()>) {
              return fn(std::move(onNext));
          }) {}
    static FunctionObservable WithCompletion(CompletingFunction fn) { return FunctionObservable(std::move(fn), 0); }

    Subscription SubscribeFn(std::function<void(const T&)> onNext) const override {
        return subscribe(std::move(onNext), nullptr);
    }
    Subscription SubscribeWithCompletion(std::function<void(const T&)> onNext,
                                         std::function<void()> onCompleted) const override {
        return subscribe(std::move(onNext), std::move(onCompleted));
    }

private:
    FunctionObservable(CompletingFunction fn, int) : subscribe(std::move(fn)) {}
    CompletingFunction subscribe;
};

}  // namespace Engine
