/*
 * Converts between ISO 8601 text and UTC instants counted in microseconds. Parse moves a Reader
 * strictly left to right through date, optional time, optional fraction and optional zone, and
 * gives nullopt at the first part that does not fit. Both format functions share FormatReading,
 * which prints a clock reading without a zone, and add the zone suffix themselves.
 */
#include "engine/core/IsoDateTime.h"

#include <cstdio>

namespace Engine {
namespace {

using namespace std::chrono;

struct Reader {
    std::string_view text;
    size_t pos = 0;

    bool AtEnd() const { return pos >= text.size(); }
    // The '\0' at the end matches no digit or separator, so truncated text fails without reading
    // past the view.
    char Peek() const { return AtEnd() ? '\0' : text[pos]; }
    bool Accept(char c) {
        if (Peek() != c) return false;
        ++pos;
        return true;
    }
    // Exactly `count` digits.
    bool Digits(int count, int& out) {
        int value = 0;
        for (int i = 0; i < count; ++i) {
            char c = Peek();
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
            ++pos;
        }
        out = value;
        return true;
    }
};

std::string TwoDigits(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

std::string FormatReading(DateTime reading) {
    // Flooring rounds towards the past, so the time of day is never negative, even before 1970.
    auto day = floor<days>(reading);
    year_month_day ymd{day};
    hh_mm_ss<TimeSpan> tod{reading - day};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(tod.hours().count()), static_cast<int>(tod.minutes().count()),
                  static_cast<int>(tod.seconds().count()));
    std::string out = buf;
    auto micros = tod.subseconds().count();
    // Six padded digits keep leading zeros, then trailing ones go: 500000 gives ".5" and 1200
    // gives ".0012". A non-zero count ensures that the trimming stops at a digit.
    if (micros != 0) {
        char frac[16];
        std::snprintf(frac, sizeof frac, ".%06lld", static_cast<long long>(micros));
        std::string f = frac;
        while (f.back() == '0') f.pop_back();
        out += f;
    }
    return out;
}

}  // namespace

std::optional<DateTime> IsoDateTime::Parse(std::string_view text) {
    Reader r{text};
    int y = 0, mo = 0, d = 0;
    if (!r.Digits(4, y) || !r.Accept('-') || !r.Digits(2, mo) || !r.Accept('-') || !r.Digits(2, d)) {
        return std::nullopt;
    }
    year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // ok() rejects days such as February 30 but accepts year 0, hence the separate check.
    if (!ymd.ok() || y < 1) return std::nullopt;
    TimeSpan timeOfDay{0};
    TimeSpan offset{0};
    if (r.Accept('T') || r.Accept('t') || r.Accept(' ')) {
        int h = 0, mi = 0, s = 0;
        if (!r.Digits(2, h) || !r.Accept(':') || !r.Digits(2, mi)) return std::nullopt;
        if (r.Accept(':') && !r.Digits(2, s)) return std::nullopt;
        if (h > 23 || mi > 59 || s > 59) return std::nullopt;
        timeOfDay = hours{h} + minutes{mi} + seconds{s};
        if (r.Accept('.') || r.Accept(',')) {
            int64_t scale = 100000;  // microseconds per first fractional digit
            int digits = 0;
            while (!r.AtEnd() && r.Peek() >= '0' && r.Peek() <= '9') {
                // The scale reaches 0 after six digits, so further ones are read but dropped:
                // ".1234567" adds 123456 microseconds.
                if (scale > 0) timeOfDay += TimeSpan{(r.Peek() - '0') * scale};
                scale /= 10;
                ++r.pos;
                ++digits;
            }
            if (digits == 0) return std::nullopt;
        }
        // Z leaves the offset at zero, the same result as no zone at all.
        if (r.Accept('Z') || r.Accept('z')) {
        } else if (r.Peek() == '+' || r.Peek() == '-') {
            int sign = r.Peek() == '-' ? -1 : 1;
            ++r.pos;
            int oh = 0, om = 0;
            if (!r.Digits(2, oh)) return std::nullopt;
            // Accepts "+02:00", "+0200" and "+02".
            if (r.Accept(':')) {
                if (!r.Digits(2, om)) return std::nullopt;
            } else if (!r.AtEnd()) {
                if (!r.Digits(2, om)) return std::nullopt;
            }
            if (oh > 14 || om > 59) return std::nullopt;
            offset = sign * (hours{oh} + minutes{om});
        }
    }
    if (!r.AtEnd()) return std::nullopt;
    // The offset is subtracted because local time is UTC plus offset: 22:00+02:00 becomes 20:00
    // UTC.
    return DateTime{sys_days{ymd}.time_since_epoch()} + timeOfDay - offset;
}

std::string IsoDateTime::FormatUtc(DateTime time) { return FormatReading(time) + "Z"; }

std::string IsoDateTime::FormatWithOffset(DateTime time, std::chrono::seconds offset) {
    auto total = offset.count();
    // The sign is taken off first, since -1800 seconds has zero whole hours and would lose it; it
    // prints as "-00:30".
    char sign = total < 0 ? '-' : '+';
    if (total < 0) total = -total;
    return FormatReading(time + offset) + sign + TwoDigits(static_cast<int>(total / 3600)) + ":" +
           TwoDigits(static_cast<int>((total / 60) % 60));
}

}  // namespace Engine
