/*
 * Builds observables whose work starts in the function given to them, not when the operator is
 * called. Timer, Interval and EveryFrame look up the current main loop inside that function and
 * return the scheduler's handle, so disposing it cancels the timer or frame callback. WhenAll uses
 * no scheduler: it subscribes to its sources and counts the first value of each.
 */
#include "engine/core/Rx.h"

#include <memory>

#include "engine/core/MainLoop.h"

namespace Engine {

FunctionObservable<Unit> Rx::Timer(double seconds, TimeKind kind) {
    return FunctionObservable<Unit>::WithCompletion(
        [seconds, kind](std::function<void(const Unit&)> onNext, std::function<void()> onCompleted) {
            return MainLoop::Current().GetScheduler().After(
                seconds,
                [onNext, onCompleted] {
                    onNext(Unit{});
                    if (onCompleted) onCompleted();
                },
                kind);
        });
}

FunctionObservable<int64_t> Rx::Interval(double period, TimeKind kind) {
    return FunctionObservable<int64_t>([period, kind](std::function<void(const int64_t&)> onNext) {
        // The counter is created per subscription, so each subscriber starts at 0. It is shared by
        // pointer because copies of the callback must advance the same count.
        auto count = std::make_shared<int64_t>(0);
        return MainLoop::Current().GetScheduler().Every(period, [onNext, count] { onNext((*count)++); }, kind);
    });
}

FunctionObservable<int64_t> Rx::EveryFrame() {
    return FunctionObservable<int64_t>([](std::function<void(const int64_t&)> onNext) {
        auto& loop = MainLoop::Current();
        return loop.GetScheduler().EveryFrame([onNext, &loop] { onNext(loop.GetTime().FrameCount()); });
    });
}

// The sources are kept as plain pointers and must still exist when the returned observable is
// subscribed to.
FunctionObservable<Unit> Rx::WhenAll(std::vector<const Observable<Unit>*> sources) {
    return FunctionObservable<Unit>::WithCompletion([sources](std::function<void(const Unit&)> onNext,
                                                              std::function<void()> onCompleted) {
        struct State {
            std::vector<bool> seen;
            size_t remaining;
            bool done = false;
            std::vector<Subscription> subscriptions;
        };
        auto state = std::make_shared<State>();
        state->seen.assign(sources.size(), false);
        state->remaining = sources.size();
        // With no sources no callback would ever bring the count to zero, so the value and the end
        // are sent at once.
        if (sources.empty()) {
            onNext(Unit{});
            if (onCompleted) onCompleted();
            return Subscription();
        }
        for (size_t i = 0; i < sources.size(); ++i) {
            std::weak_ptr<State> weak = state;
            state->subscriptions.push_back(sources[i]->Subscribe([weak, i, onNext, onCompleted] {
                auto s = weak.lock();
                // A source counts once however often it emits: with two sources A and B, the order
                // A, A, B takes remaining from 2 to 1, leaves it there, then reaches 0 and emits.
                if (!s || s->done || s->seen[i]) return;
                s->seen[i] = true;
                if (--s->remaining == 0) {
                    s->done = true;
                    onNext(Unit{});
                    if (onCompleted) onCompleted();
                }
            }));
        }
        return Subscription([state] {
            // Set before the sources are released, so a value that arrives during the disposal is
            // ignored.
            state->done = true;
            for (auto& sub : state->subscriptions) sub.Dispose();
        });
    });
}

}  // namespace Engine
