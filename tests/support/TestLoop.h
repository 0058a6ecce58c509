#pragma once
#include "engine/core/MainLoop.h"
#include "engine/core/VirtualClock.h"

namespace TestSupport {

// A main loop on a virtual clock. Step advances whole frames of 1/60 s (the last one shorter, so that game
// time lands exactly on the target); the UTC clock moves with every frame. No test sleeps.
class TestLoop {
public:
    TestLoop();
    void Step(double seconds);
    void Frames(int count);
    void Frame(double deltaSeconds);

    Engine::MainLoop& Loop() { return loop; }
    Engine::Scheduler& Scheduler() { return loop.GetScheduler(); }
    Engine::Time& Time() { return loop.GetTime(); }
    Engine::VirtualClock& Clock() { return clock; }

    double frameSeconds = 1.0 / 60.0;

private:
    Engine::VirtualClock clock;
    Engine::MainLoop loop;
};

}  // namespace TestSupport
