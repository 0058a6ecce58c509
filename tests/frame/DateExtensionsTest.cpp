/*
 * Checks the wording of dates, epoch conversions, month codes and ISO date parsing against fixed
 * instants. Dates are written as ISO text and turned into values by At, and tests that need a
 * present moment wrap one in a VirtualClock through ClockAt, so the machine's own time and zone
 * play no part. Because At goes through IsoDateTime::Parse, a parser that breaks also fails the
 * tests of DateExtensions; the tables for the parser itself stand at the end and are the first
 * place to look then.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/VirtualClock.h"
#include "frame/entity/DateExtensions.h"
#include "engine/core/IsoDateTime.h"

namespace {

using namespace Korvane::Entity;
using namespace std::chrono;

// Bad text fails the test but does not stop it: ASSERT macros need a void function, so the helper
// records the failure and carries on with a default DateTime.
DateTime At(std::string_view iso) {
    auto parsed = IsoDateTime::Parse(iso);
    EXPECT_TRUE(parsed) << iso;
    return parsed.value_or(DateTime{});
}

// The text gives the UTC instant and the offset only sets the clock's local zone, so changing the
// offset never moves the instant itself.
Engine::VirtualClock ClockAt(std::string_view iso, seconds offset = seconds(0)) {
    return Engine::VirtualClock(Engine::UtcTime(At(iso).time_since_epoch()), offset);
}

struct ScheduleCase {
    const char* now;
    int offsetHours;
    const char* date;
    const char* expected;
};

class ScheduleText : public ::testing::TestWithParam<ScheduleCase> {};

// The day word comes from comparing UTC dates, and the offset is added only to the printed time.
// At 23:30Z on 31 December with offset 2 it is already 1 January locally, yet a date at 00:30Z on
// 1 January still reads TOMORROW, printed as 02:30.
TEST_P(ScheduleText, DayIsUtcClockTimeIsLocal) {
    const auto& c = GetParam();
    auto clock = ClockAt(c.now, hours(c.offsetHours));
    EXPECT_EQ(DateExtensions::DateToScheduleString(At(c.date), clock), c.expected);
}

// Dates beyond tomorrow switch to the long form with weekday and full date. The 2040 rows need the
// leap day: 29 February must exist to be the day after the 28th, and it shifts the weekday of 1
// March.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScheduleText,
    ::testing::Values(ScheduleCase{"2021-06-12T08:00:00Z", 0, "2021-06-12T18:00:00Z", "TODAY 18:00"},
                      ScheduleCase{"2021-06-12T08:00:00Z", 2, "2021-06-12T18:00:00Z", "TODAY 20:00"},
                      ScheduleCase{"2021-06-11T08:00:00Z", 0, "2021-06-12T09:30:00Z", "TOMORROW 09:30"},
                      // across the turn of the year; the local clock time follows the device's zone
                      ScheduleCase{"2021-12-31T23:30:00Z", 2, "2022-01-01T00:30:00Z", "TOMORROW 02:30"},
                      ScheduleCase{"2021-12-20T10:00:00Z", 0, "2022-01-01T00:30:00Z", "SATURDAY 01.01.2022 AT 00:30"},
                      ScheduleCase{"2021-06-01T10:00:00Z", 0, "2021-06-12T20:00:00Z", "SATURDAY 12.06.2021 AT 20:00"},
                      // a local clock past midnight keeps the UTC day's word
                      ScheduleCase{"2021-06-12T08:00:00Z", 3, "2021-06-12T22:15:00Z", "TODAY 01:15"},
                      ScheduleCase{"2040-02-28T12:00:00Z", 0, "2040-02-29T07:05:00Z", "TOMORROW 07:05"},
                      ScheduleCase{"2040-02-20T12:00:00Z", 0, "2040-03-01T07:05:00Z", "THURSDAY 01.03.2040 AT 07:05"}));

TEST(DateExtensions, AbsentOptionalDateIsEmptyText) {
    auto clock = ClockAt("2021-06-12T08:00:00Z");
    EXPECT_EQ(DateExtensions::DateToScheduleString(std::optional<DateTime>{}, clock), "");
    EXPECT_EQ(DateExtensions::DateToScheduleString(std::optional<DateTime>{At("2021-06-12T18:00:00Z")}, clock),
              "TODAY 18:00");
}

// Seconds are dropped, not rounded, so 09:05:59 stays 09:05. The last value lies half a second
// before the epoch, where cutting towards zero would give 00:00 instead of 23:59.
TEST(DateExtensions, HourAndMinuteIsTwoDigitsEach) {
    EXPECT_EQ(DateExtensions::HourAndMinuteString(At("2021-06-12T09:05:59Z")), "09:05");
    EXPECT_EQ(DateExtensions::HourAndMinuteString(At("2021-06-12T23:59:00Z")), "23:59");
    EXPECT_EQ(DateExtensions::HourAndMinuteString(At("2021-06-12T00:00:00Z")), "00:00");
    EXPECT_EQ(DateExtensions::HourAndMinuteString(At("1969-12-31T23:59:59.5Z")), "23:59");
}

// Whole seconds are found by flooring, so half a second before the epoch is -1 and not 0. The pair
// around 2147483647 steps over the largest signed 32-bit value, which a narrower integer on the
// way would wrap.
TEST(DateExtensions, EpochConversionsFloorAndHoldDatesAfter2038) {
    struct Case {
        const char* date;
        int64_t seconds;
    };
    for (auto c : {Case{"1970-01-01T00:00:00.999Z", 0}, Case{"1969-12-31T23:59:59.5Z", -1},
                   Case{"2038-01-19T03:14:07Z", 2147483647}, Case{"2038-01-19T03:14:08Z", 2147483648LL},
                   Case{"2100-01-01T00:00:00Z", 4102444800LL}, Case{"0001-01-01T00:00:00Z", -62135596800LL}}) {
        EXPECT_EQ(DateExtensions::ToEpoch(At(c.date)), c.seconds) << c.date;
    }
    EXPECT_EQ(DateExtensions::FromEpochSeconds(4102444800.25), At("2100-01-01T00:00:00.25Z"));
    EXPECT_EQ(DateExtensions::FromEpochSeconds(1.0004), At("1970-01-01T00:00:01Z"));  // to the millisecond
    // This conversion counts milliseconds, while FromEpochSeconds takes seconds; -1 is therefore
    // the last millisecond of 1969.
    EXPECT_EQ(DateExtensions::ToDateTime(4102444800123LL), At("2100-01-01T00:00:00.123Z"));
    EXPECT_EQ(DateExtensions::ToDateTime(-1), At("1969-12-31T23:59:59.999Z"));
    // The result is a double but holds whole seconds: the clock's .75 is dropped.
    auto clock = ClockAt("2040-01-01T00:00:00.75Z");
    EXPECT_EQ(DateExtensions::SecondsSinceEpoch(clock), 2208988800.0);
}

// Scaling INT64_MAX milliseconds to microseconds does not fit in 64 bits and would wrap to a wrong
// date. Only the order is checked, so the exact limits may change as long as they stay beyond
// years 9999 and 1.
TEST(DateExtensions, ExtremeInputsDoNotOverflow) {
    EXPECT_EQ(DateExtensions::FromEpochSeconds(std::nan("")), DateExtensions::Epoch);
    EXPECT_GT(DateExtensions::ToDateTime(INT64_MAX), At("9999-12-31T00:00:00Z"));
    EXPECT_LT(DateExtensions::ToDateTime(INT64_MIN), At("0001-01-01T00:00:00Z"));
}

TEST(DateExtensions, MonthNamesAndCodes) {
    EXPECT_EQ(DateExtensions::Month(1), "january");
    EXPECT_EQ(DateExtensions::Month(12), "december");
    EXPECT_EQ(DateExtensions::Month(0), "error");
    EXPECT_EQ(DateExtensions::Month(13), "error");
    struct Case {
        const char* now;
        const char* current;
        const char* last;
    };
    // Stepping back from January must also lower the year. From 31 March the result must be
    // February although it has no day 31, so the step has to work on the month and not on the full
    // date.
    for (auto c : {Case{"2021-05-15T12:00:00Z", "may2021", "apr2021"}, Case{"2022-01-01T00:00:00Z", "jan2022", "dec2021"},
                   Case{"2021-03-31T23:59:59Z", "mar2021", "feb2021"}, Case{"2041-09-01T00:00:00Z", "sep2041", "aug2041"}}) {
        auto clock = ClockAt(c.now);
        EXPECT_EQ(DateExtensions::CurrentMonthYearCode(clock), c.current) << c.now;
        EXPECT_EQ(DateExtensions::LastMonthYearCode(clock), c.last) << c.now;
    }
}

// The hours part is tried first, then the minutes part, and otherwise the total seconds are
// printed. A day and three minutes has an hours part of 0, so it shows only minutes; a day and 20
// seconds has neither and falls through to 86420. Negative parts do not count either, which is why
// minus an hour and a half prints as -5400 Seconds.
TEST(DateExtensions, TimeUntilTextTable) {
    struct Case {
        TimeSpan span;
        const char* expected;
    };
    auto s = [](double seconds) { return duration_cast<TimeSpan>(duration<double>(seconds)); };
    for (auto c : {Case{hours(2) + minutes(5) + seconds(10), "2 Hours, 5 Minutes"},
                   Case{minutes(4) + seconds(3), "4 Minutes, 3 Seconds"},
                   Case{s(42.5), "42 Seconds"},  // halves to even
                   Case{s(43.5), "44 Seconds"},
                   Case{s(0.5), "0 Seconds"},
                   Case{s(-30), "-30 Seconds"},
                   Case{s(-0.4), "0 Seconds"},
                   Case{hours(1), "1 Hours, 0 Minutes"},
                   Case{hours(24) + minutes(3), "3 Minutes, 0 Seconds"},  // the days are not shown
                   Case{hours(24) + seconds(20), "86420 Seconds"},        // whole days plus under a minute
                   Case{-(hours(1) + minutes(30)), "-5400 Seconds"}}) {
        EXPECT_EQ(DateExtensions::TimeUntilDate(c.span), c.expected);
    }
    // Given a date and a clock, the span is the date minus the clock's present: 08:04:03 less
    // 08:00:00.
    auto clock = ClockAt("2021-06-12T08:00:00Z");
    EXPECT_EQ(DateExtensions::TimeUntilDate(At("2021-06-12T08:04:03Z"), clock), "4 Minutes, 3 Seconds");
}

// The second argument is subtracted from the difference: 60 seconds less 1 is 59. A date already
// past gives a negative number, not zero.
TEST(DateExtensions, RemainingSecondsCompareWithUtcWhateverTheZone) {
    auto clock = ClockAt("2021-06-12T19:59:00Z", hours(-7));
    EXPECT_FLOAT_EQ(DateExtensions::CalculateRemainingSeconds(At("2021-06-12T20:00:00Z"), 1.0f, clock), 59.0f);
    EXPECT_FLOAT_EQ(DateExtensions::CalculateRemainingSeconds(At("2021-06-12T19:58:00Z"), 0.0f, clock), -60.0f);
}

// Text without a zone is read as UTC, and an offset is subtracted: 22:00 at +02:00 is 20:00Z. A
// seventh fraction digit is cut, since rounding would end in 7 instead of 6.
TEST(IsoDateTime, ParsesTheServersFormsAndRefusesOthers) {
    struct Case {
        const char* text;
        const char* utc;  // nullptr: refused
    };
    for (auto c : {Case{"2021-06-12T20:00:00Z", "2021-06-12T20:00:00Z"},
                   Case{"2021-06-12T20:00:00", "2021-06-12T20:00:00Z"},
                   Case{"2021-06-12T20:00:00.1234567Z", "2021-06-12T20:00:00.123456Z"},
                   Case{"2021-06-12T22:00:00+02:00", "2021-06-12T20:00:00Z"},
                   Case{"2021-06-12T18:30:00-0130", "2021-06-12T20:00:00Z"},
                   Case{"2021-06-12 20:00", "2021-06-12T20:00:00Z"},
                   Case{"2021-06-12", "2021-06-12T00:00:00Z"},
                   Case{"2050-01-01T00:00:00Z", "2050-01-01T00:00:00Z"},
                   Case{"0001-01-01T00:00:00", "0001-01-01T00:00:00Z"},
                   Case{"2021-02-30T00:00:00Z", nullptr},
                   Case{"2021-06-12T24:00:00Z", nullptr},
                   Case{"2021-06-12T20:00:00Zjunk", nullptr},
                   Case{"", nullptr},
                   Case{"12/06/2021", nullptr}}) {
        auto parsed = IsoDateTime::Parse(c.text);
        if (!c.utc) {
            EXPECT_FALSE(parsed) << c.text;
            continue;
        }
        // Must be an ASSERT, because the next line dereferences the result.
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(IsoDateTime::FormatUtc(*parsed), c.utc) << c.text;
    }
}

// The offset shifts the printed time and is also appended, so 20:00 at -03:30 reads 16:30. Parsing
// that text again must return the same instant, half second included.
TEST(IsoDateTime, WritesLocalTimesWithTheirOffset) {
    auto t = At("2021-06-12T20:00:00.5Z");
    EXPECT_EQ(IsoDateTime::FormatWithOffset(t, hours(2)), "2021-06-12T22:00:00.5+02:00");
    EXPECT_EQ(IsoDateTime::FormatWithOffset(t, -(hours(3) + minutes(30))), "2021-06-12T16:30:00.5-03:30");
    EXPECT_EQ(IsoDateTime::Parse(IsoDateTime::FormatWithOffset(t, hours(5))), t);
}

}  // namespace
