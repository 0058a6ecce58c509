#pragma once
#include <chrono>

namespace Korvane::Entity {

// Week numbers of the British calendar: weeks run Monday to Sunday and week 1 is the first week with at least
// four days of the new year. January days before that week belong to the last week of the year before (52 or
// 53); December days always keep their own year's number, so the last days of December can be week 53 where
// ISO 8601 would say week 1.
struct WeekOfYear {
    int year = 0;  // the year the week belongs to
    int week = 0;  // 1..53

    static WeekOfYear Of(std::chrono::year_month_day date);
    // The local date of a local clock reading.
    static WeekOfYear Of(std::chrono::system_clock::time_point localTime);

    // year × 100 + week: a stamp that also tells the same week of two years apart.
    int Stamp() const { return year * 100 + week; }
};

}  // namespace Korvane::Entity
