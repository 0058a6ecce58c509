/*
 * Converts time spans to text and back, working in whole microseconds. Format splits the magnitude
 * into fields and puts the sign in front; Parse consumes the text from the left and answers
 * nullopt when it does not fit.
 */
#include "telemetry/entity/TimeSpanText.h"

#include <charconv>
#include <cstdio>

namespace Korvane::Entity::Telemetry {

std::string TimeSpanText::Format(TimeSpan span) {
    int64_t us = span.count();
    bool negative = us < 0;
    // The magnitude in unsigned arithmetic, so that the most negative span does not overflow.
    uint64_t m = negative ? 0 - static_cast<uint64_t>(us) : static_cast<uint64_t>(us);
    uint64_t fraction = m % 1'000'000;
    uint64_t totalSeconds = m / 1'000'000;
    uint64_t days = totalSeconds / 86400;
    char buf[64];
    std::string out = negative ? "-" : "";
    // Days appear only when there are some: 90061 seconds give "1.01:01:01".
    if (days > 0) out += std::to_string(days) + ".";
    std::snprintf(buf, sizeof buf, "%02llu:%02llu:%02llu", static_cast<unsigned long long>((totalSeconds / 3600) % 24),
                  static_cast<unsigned long long>((totalSeconds / 60) % 60),
                  static_cast<unsigned long long>(totalSeconds % 60));
    out += buf;
    if (fraction != 0) {
        // Six digits hold the microseconds and the literal 0 fills the seventh place.
        std::snprintf(buf, sizeof buf, ".%06llu0", static_cast<unsigned long long>(fraction));
        out += buf;
    }
    return out;
}

std::optional<TimeSpan> TimeSpanText::Parse(std::string_view text) {
    bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    // Reads one number and drops it from the front of t. from_chars accepts a minus sign, hence
    // the test for negative values.
    auto number = [&](std::string_view& t, int64_t& out) {
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
        if (ec != std::errc() || p == t.data() || out < 0) return false;
        t.remove_prefix(static_cast<size_t>(p - t.data()));
        return true;
    };
    // The first number may be days or hours; only the character after it, '.' or ':', tells which.
    int64_t first = 0, days = 0, h = 0, m = 0, s = 0;
    if (!number(text, first)) return std::nullopt;
    if (!text.empty() && text.front() == '.') {
        days = first;
        text.remove_prefix(1);
        if (!number(text, h)) return std::nullopt;
    } else {
        h = first;
    }
    if (text.empty() || text.front() != ':') return std::nullopt;
    text.remove_prefix(1);
    if (!number(text, m) || text.empty() || text.front() != ':') return std::nullopt;
    text.remove_prefix(1);
    if (!number(text, s)) return std::nullopt;
    int64_t micros = 0;
    if (!text.empty() && text.front() == '.') {
        text.remove_prefix(1);
        // The first decimal is worth 100000 microseconds. By the seventh digit the scale has
        // reached 0, so further digits are read but add nothing.
        int64_t scale = 100000;
        if (text.empty()) return std::nullopt;
        while (!text.empty() && text.front() >= '0' && text.front() <= '9') {
            micros += (text.front() - '0') * scale;
            scale /= 10;
            text.remove_prefix(1);
        }
    }
    // Leftover text is refused too. The limit on days keeps the total near 8.64e17 microseconds,
    // well inside int64_t.
    if (!text.empty() || h > 23 || m > 59 || s > 59 || days > 10'000'000) return std::nullopt;
    int64_t total = (((days * 24 + h) * 60 + m) * 60 + s) * 1'000'000 + micros;
    return TimeSpan{negative ? -total : total};
}

}  // namespace Korvane::Entity::Telemetry
