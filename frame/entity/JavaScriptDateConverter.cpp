/*
 * Converts between microsecond clock readings and whole milliseconds, rounding only on the way
 * out.
 */
#include "frame/entity/JavaScriptDateConverter.h"

#include "frame/entity/DateExtensions.h"

namespace Korvane::Entity {

int64_t JavaScriptDateConverter::Convert(DateTime date) {
    int64_t us = date.time_since_epoch().count();
    int64_t ms = us / 1000;
    int64_t rest = us % 1000;
    if (rest < 0) {  // floor division
        rest += 1000;
        --ms;
    }
    // For -1500 us the floor leaves ms = -2 and rest = 500; -2 is even, so it stays.
    if (rest > 500 || (rest == 500 && (ms % 2 != 0))) ++ms;
    return ms;
}

DateTime JavaScriptDateConverter::Convert(int64_t milliseconds) { return DateExtensions::ToDateTime(milliseconds); }

}  // namespace Korvane::Entity
