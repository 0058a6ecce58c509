/*
 * Drives the main loop by hand, moving the virtual clock ahead of each frame.
 */
#include "tests/support/TestLoop.h"

#include <cmath>

namespace TestSupport {

TestLoop::TestLoop() : loop(clock) {}

void TestLoop::Frame(double deltaSeconds) {
    clock.Advance(deltaSeconds);
    loop.Frame(deltaSeconds);
}

void TestLoop::Step(double seconds) {
    double done = 0;
    // The tolerance keeps rounding in the summed frame times from adding a tiny extra frame.
    while (seconds - done > 1e-9) {
        double dt = std::min(frameSeconds, seconds - done);
        Frame(dt);
        done += dt;
    }
}

void TestLoop::Frames(int count) {
    for (int i = 0; i < count; ++i) Frame(frameSeconds);
}

}  // namespace TestSupport
