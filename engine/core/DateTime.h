#pragma once
#include <chrono>
#include <cstdint>

#include "engine/core/IClock.h"

namespace Engine {

// A span of time, to the microsecond (the server's dates carry up to seven fractional digits; a microsecond is
// far below anything the app shows or compares).
using TimeSpan = std::chrono::microseconds;

// An instant on the UTC time line, counted in 64 bits of microseconds: years 1 to 9999 and dates after 2038 all
// fit. Every date of the app's records is one of these; the device's local time is only applied when a clock
// time is shown.
using DateTime = std::chrono::sys_time<TimeSpan>;

// A reading of the device's local clock: the instant and the zone offset that was in force, so that it can be
// written with its offset ("...T22:00:00+02:00").
struct LocalDateTime {
    DateTime Instant{};
    std::chrono::seconds Offset{0};
    bool operator==(const LocalDateTime&) const = default;
};

// The zero date-time (year 1, January 1, midnight): the value of a date that was never set.
inline constexpr DateTime ZeroDateTime =
    std::chrono::time_point_cast<TimeSpan>(std::chrono::sys_days{std::chrono::year{1} / 1 / 1});

// The UTC clock's reading as a DateTime.
inline DateTime UtcNow(const IClock& clock) { return std::chrono::floor<TimeSpan>(clock.UtcNow()); }

// The local clock's reading now.
inline LocalDateTime LocalNow(const IClock& clock) { return LocalDateTime{UtcNow(clock), clock.UtcOffset()}; }

// Seconds of a span as a double (for countdowns).
inline double TotalSeconds(TimeSpan span) { return std::chrono::duration<double>(span).count(); }

}  // namespace Engine

// The client's records name them as entity types.
namespace Korvane::Entity {
using Engine::DateTime;
using Engine::LocalDateTime;
using Engine::LocalNow;
using Engine::TimeSpan;
using Engine::TotalSeconds;
using Engine::UtcNow;
using Engine::ZeroDateTime;
}  // namespace Korvane::Entity
