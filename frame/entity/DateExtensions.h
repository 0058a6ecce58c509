#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/IClock.h"
#include "engine/core/DateTime.h"

namespace Korvane::Entity {

// Date and time helpers with one fixed epoch. Every reading of the current time is the given clock's UTC time;
// every date handed in is a UTC time; only the clock time of a schedule text is shown in the device's zone
// (the clock's UTC offset).
class DateExtensions {
public:
    // 1970-01-01 00:00:00.000 UTC.
    static constexpr DateTime Epoch = DateTime{};

    // "TODAY 18:00", "TOMORROW 09:30" or "SATURDAY 12.06.2021 AT 20:00": the day, weekday and date are the
    // UTC ones, the clock time is local.
    static std::string DateToScheduleString(DateTime date, const Engine::IClock& clock);
    // The empty text when there is no date.
    static std::string DateToScheduleString(const std::optional<DateTime>& date, const Engine::IClock& clock);
    // "HH:MM", 24-hour, of the given reading as it is (no zone conversion).
    static std::string HourAndMinuteString(DateTime dateTime);

    // Whole seconds since the epoch of the UTC clock now.
    static double SecondsSinceEpoch(const Engine::IClock& clock);
    // Whole seconds from the epoch, rounded down (towards minus infinity); 64-bit, so dates after 2038 work.
    static int64_t ToEpoch(DateTime timestamp);
    // The epoch plus the given seconds, to the millisecond.
    static DateTime FromEpochSeconds(double totalSeconds);
    // The epoch plus the given milliseconds.
    static DateTime ToDateTime(int64_t milliseconds);

    // "january" ... "december" for 1 to 12, else "error".
    static std::string Month(int month);
    // "jun2021": the first three letters of the UTC month and the year.
    static std::string CurrentMonthYearCode(const Engine::IClock& clock);
    // The code of the previous month ("dec2021" in January 2022).
    static std::string LastMonthYearCode(const Engine::IClock& clock);

    // The time-until text of (date - UTC now).
    static std::string TimeUntilDate(DateTime date, const Engine::IClock& clock);
    // "2 Hours, 5 Minutes", "4 Minutes, 3 Seconds" or "42 Seconds" (the days are not shown; the seconds form
    // prints the span's total seconds rounded half to even).
    static std::string TimeUntilDate(TimeSpan span);

    // (eventTime - UTC now) in seconds, minus offset; negative once the time has passed.
    static float CalculateRemainingSeconds(DateTime eventTime, float offset, const Engine::IClock& clock);
};

}  // namespace Korvane::Entity
