/*
 * Steps the loop frame by frame until a condition holds or a real-time limit passes; the condition
 * is tested first, so one that already holds costs no frame.
 */
#include "tests/support/LoopRig.h"

#include <thread>

namespace TestSupport {

bool LoopRig::PumpUntil(const std::function<bool()>& done, double seconds, double speed) {
    auto start = std::chrono::steady_clock::now();
    auto last = start;
    while (!done()) {
        auto now = std::chrono::steady_clock::now();
        if (now - start > std::chrono::duration<double>(seconds)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Read again so the frame covers the sleep too: 2 ms of real time at speed 10 advances the
        // loop by 0.02 s.
        now = std::chrono::steady_clock::now();
        loop.Frame(std::chrono::duration<double>(now - last).count() * speed);
        last = now;
    }
    return true;
}

bool LoopRig::PumpQuietly(const std::function<bool()>& done, double realSeconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        loop.Frame(0.001);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return true;
}

}  // namespace TestSupport
