#pragma once
#include <chrono>
#include <cstdint>
#include <functional>

#include "tests/support/TestLoop.h"

namespace TestSupport {

// The bottom of the test rigs: a main loop on the virtual clock. Every rig above stands on one loop (a virtual
// base), so a test that combines rigs still steps a single clock.
class LoopRig {
public:
    // The UTC clock in whole seconds since the epoch, as token expiries are written.
    int64_t NowEpoch() {
        return std::chrono::floor<std::chrono::seconds>(loop.Clock().UtcNow().time_since_epoch()).count();
    }

    // Frames until done() holds, for at most `seconds` of real time, with virtual time running `speed` times as
    // fast; false when it never held. Only for waiting on a real wire: the client's timeouts run out only when a
    // test steps virtual time on purpose.
    bool PumpUntil(const std::function<bool()>& done, double seconds = 10, double speed = 1);
    // Frames of almost no virtual time, so that the client's own timers stay quiet while the network works, until
    // done() holds or `realSeconds` pass; false when it never held.
    bool PumpQuietly(const std::function<bool()>& done, double realSeconds = 5);

    TestLoop loop;
};

}  // namespace TestSupport
