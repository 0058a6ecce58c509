#include "leaderboards/entity/WeekOfYear.h"

namespace Korvane::Entity {

namespace {

using namespace std::chrono;

// The Monday that starts week 1 of a year.
sys_days FirstWeekStart(std::chrono::year y) {
    const sys_days jan1{y / January / 1};
    const unsigned fromMonday = weekday(jan1).iso_encoding() - 1;  // Monday 0 .. Sunday 6
    // Monday to Thursday: the week holding 1 January has four days or more of the new year.
    return fromMonday <= 3 ? jan1 - days(fromMonday) : jan1 + days(7 - fromMonday);
}

}  // namespace

WeekOfYear WeekOfYear::Of(year_month_day date) {
    const sys_days day{date};
    std::chrono::year y = date.year();
    sys_days start = FirstWeekStart(y);
    if (day < start) {
        --y;
        start = FirstWeekStart(y);
    }
    return WeekOfYear{int(y), int((day - start).count() / 7) + 1};
}

WeekOfYear WeekOfYear::Of(system_clock::time_point localTime) {
    return Of(year_month_day{floor<days>(localTime)});
}

}  // namespace Korvane::Entity
