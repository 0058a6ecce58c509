#pragma once
#include "engine/core/IClock.h"

namespace Engine {

// A clock that moves only when told; the frame stepper of the tests advances it with every frame.
class VirtualClock final : public IClock {
public:
    explicit VirtualClock(UtcTime start = DefaultStart(), std::chrono::seconds offset = std::chrono::seconds(0))
        : now(start), offset(offset) {}

    UtcTime UtcNow() const override { return now; }
    std::chrono::seconds UtcOffset() const override { return offset; }

    void Set(UtcTime time) { now = time; }
    void SetOffset(std::chrono::seconds value) { offset = value; }
    void Advance(double seconds);

    // 2026-12-26 12:00:00 UTC: a fixed, recognisable start.
    static UtcTime DefaultStart();

private:
    UtcTime now;
    std::chrono::seconds offset;
};

}  // namespace Engine
