#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Observable.h"
#include "engine/core/Scheduler.h"

namespace Engine {

// The stream operators the app uses, on the current main loop's scheduler.
class Rx {
public:
    // One value after the delay, then the end.
    static FunctionObservable<Unit> Timer(double seconds, TimeKind kind = TimeKind::Game);
    // The tick count (0, 1, 2, ...) every period, the first one period after subscribing.
    static FunctionObservable<int64_t> Interval(double period, TimeKind kind = TimeKind::Game);
    // The frame count at every frame from the next one on.
    static FunctionObservable<int64_t> EveryFrame();
    // One value once every source has emitted at least once since subscribing, then the end.
    static FunctionObservable<Unit> WhenAll(std::vector<const Observable<Unit>*> sources);
};

}  // namespace Engine
