#pragma once
#include <chrono>

namespace Engine {

using UtcTime = std::chrono::system_clock::time_point;

// The wall clock, injected so that tests run on a virtual one. UtcNow is UTC; the local clock is UTC plus the
// zone's current offset.
class IClock {
public:
    virtual ~IClock() = default;
    virtual UtcTime UtcNow() const = 0;
    virtual std::chrono::seconds UtcOffset() const = 0;
    UtcTime LocalNow() const { return UtcNow() + UtcOffset(); }
};

}  // namespace Engine
