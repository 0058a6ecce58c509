#pragma once
#include <cstdint>

#include "engine/core/DateTime.h"

namespace Korvane::Entity {

// Dates as the millisecond timestamps of the web: milliseconds since 1970-01-01 00:00 of the date's clock
// reading, rounded to the nearest, halves to even.
class JavaScriptDateConverter {
public:
    static int64_t Convert(DateTime date);
    static DateTime Convert(int64_t milliseconds);
};

}  // namespace Korvane::Entity
