/*
 * Turns points in time and spans into display texts, and converts between DateTime and counts
 * since the epoch. Functions that depend on the present take a clock and read it through UtcNow,
 * so a caller can supply any time source. The month codes build on Month, and the schedule text
 * builds on HourAndMinuteString.
 */
#include "frame/entity/DateExtensions.h"

#include <cfenv>
#include <cmath>
#include <cstdio>

namespace Korvane::Entity {
namespace {

using namespace std::chrono;

constexpr const char* MonthNames[] = {"january", "february", "march",     "april",   "may",      "june",
                                      "july",    "august",   "september", "october", "november", "december"};
// Sunday comes first because the table is indexed by weekday::c_encoding, where Sunday is 0.
constexpr const char* WeekdayNames[] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};

// The span of microseconds that a DateTime can hold without overflow in the arithmetic below.
constexpr int64_t MaxMilliseconds = INT64_MAX / 1000;

// Joins the first three letters of the month's name and the year, so September 2024 gives
// "sep2024".
std::string MonthYearCode(year_month_day ymd) {
    std::string name = DateExtensions::Month(static_cast<int>(static_cast<unsigned>(ymd.month())));
    return name.substr(0, 3) + std::to_string(static_cast<int>(ymd.year()));
}

year_month_day UtcDate(const Engine::IClock& clock) { return year_month_day{floor<days>(UtcNow(clock))}; }

// Rounds to the nearest whole number, halves to the even one, whatever rounding mode is set.
double RoundHalfEven(double value) {
    // The rounding mode belongs to the whole thread, so it is put back after use. With halves
    // going to the even number, 2.5 gives 2 and 3.5 gives 4.
    int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    double r = std::nearbyint(value);
    std::fesetround(previous);
    return r;
}

}  // namespace

std::string DateExtensions::DateToScheduleString(DateTime date, const Engine::IClock& clock) {
    auto today = floor<days>(UtcNow(clock));
    auto day = floor<days>(date);
    std::string clockTime = HourAndMinuteString(date + clock.UtcOffset());
    if (day == today) return "TODAY " + clockTime;
    if (day == today + days{1}) return "TOMORROW " + clockTime;
    year_month_day ymd{day};
    weekday wd{day};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02u.%02u.%04d", static_cast<unsigned>(ymd.day()),
                  static_cast<unsigned>(ymd.month()), static_cast<int>(ymd.year()));
    return std::string(WeekdayNames[wd.c_encoding()]) + " " + buf + " AT " + clockTime;
}

std::string DateExtensions::DateToScheduleString(const std::optional<DateTime>& date, const Engine::IClock& clock) {
    // No date gives an empty string.
    return date ? DateToScheduleString(*date, clock) : std::string();
}

std::string DateExtensions::HourAndMinuteString(DateTime dateTime) {
    // Flooring to the day keeps the time of day positive even before the epoch. Seconds are
    // dropped, so 09:05:59 gives "09:05". No offset is applied here; a caller wanting local time
    // adds it first.
    hh_mm_ss<TimeSpan> tod{dateTime - floor<days>(dateTime)};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", static_cast<int>(tod.hours().count()),
                  static_cast<int>(tod.minutes().count()));
    return buf;
}

double DateExtensions::SecondsSinceEpoch(const Engine::IClock& clock) {
    // Whole seconds despite the double, since ToEpoch floors.
    return static_cast<double>(ToEpoch(UtcNow(clock)));
}

// Floors rather than truncates: half a second before the epoch gives -1, not 0.
int64_t DateExtensions::ToEpoch(DateTime timestamp) { return floor<seconds>(timestamp - Epoch).count(); }

DateTime DateExtensions::FromEpochSeconds(double totalSeconds) {
    // NaN and the infinities have no matching time and give the epoch itself.
    if (!std::isfinite(totalSeconds)) return Epoch;
    double ms = std::round(totalSeconds * 1000.0);
    if (ms > static_cast<double>(MaxMilliseconds)) ms = static_cast<double>(MaxMilliseconds);
    if (ms < -static_cast<double>(MaxMilliseconds)) ms = -static_cast<double>(MaxMilliseconds);
    return Epoch + milliseconds{static_cast<int64_t>(ms)};
}

DateTime DateExtensions::ToDateTime(int64_t value) {
    // The value counts milliseconds. It is limited before the conversion because the same span in
    // microseconds is a thousand times larger and could overflow.
    if (value > MaxMilliseconds) value = MaxMilliseconds;
    if (value < -MaxMilliseconds) value = -MaxMilliseconds;
    return Epoch + milliseconds{value};
}

std::string DateExtensions::Month(int month) {
    // Months count from 1, as in the calendar, while the table counts from 0.
    if (month < 1 || month > 12) return "error";
    return MonthNames[month - 1];
}

std::string DateExtensions::CurrentMonthYearCode(const Engine::IClock& clock) { return MonthYearCode(UtcDate(clock)); }

std::string DateExtensions::LastMonthYearCode(const Engine::IClock& clock) {
    auto now = UtcDate(clock);
    year_month_day previous{now.year() / now.month() / 1};
    // Stepping back one day from the first of this month lands in the previous month and handles
    // the year change: in January 2024 it reaches 31 December 2023 and gives "dec2023".
    previous = year_month_day{sys_days{previous} - days{1}};
    return MonthYearCode(previous);
}

std::string DateExtensions::TimeUntilDate(DateTime date, const Engine::IClock& clock) {
    return TimeUntilDate(date - UtcNow(clock));
}

std::string DateExtensions::TimeUntilDate(TimeSpan span) {
    // Components as a time span gives them: truncated towards zero, negative for a negative span.
    int64_t us = span.count();
    int64_t hoursComponent = (us / 3'600'000'000LL) % 24;
    int64_t minutesComponent = (us / 60'000'000LL) % 60;
    int64_t secondsComponent = (us / 1'000'000LL) % 60;
    // From one hour up the seconds are left out: 3725 seconds give "1 Hours, 2 Minutes".
    if (hoursComponent > 0) {
        return std::to_string(hoursComponent) + " Hours, " + std::to_string(minutesComponent) + " Minutes";
    }
    // Negative spans also end here, as their hours and minutes are never above zero. The text uses
    // the total, not the seconds component, so -90 seconds give "-90 Seconds". Halves go to the
    // even number: 42.5 gives "42 Seconds".
    if (minutesComponent <= 0) {
        auto seconds = static_cast<int64_t>(RoundHalfEven(TotalSeconds(span)));
        return std::to_string(seconds) + " Seconds";
    }
    return std::to_string(minutesComponent) + " Minutes, " + std::to_string(secondsComponent) + " Seconds";
}

float DateExtensions::CalculateRemainingSeconds(DateTime eventTime, float offset, const Engine::IClock& clock) {
    // A positive offset makes the countdown end early: an event 90 seconds away with offset 5
    // gives 85. The result turns negative after that point, with no clamp at zero.
    return static_cast<float>(TotalSeconds(eventTime - UtcNow(clock))) - offset;
}

}  // namespace Korvane::Entity
