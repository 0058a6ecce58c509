#include "frame/entity/StringExtensions.h"

#include <vector>

#include "engine/core/TaggedLog.h"
#include "frame/entity/UnicodeText.h"

namespace Korvane::Entity {
namespace {

constexpr Engine::TaggedLog ClassLog{"StringExtensions"};

using Text = std::vector<char32_t>;

bool IsAsciiDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// [a-zA-Z]{2,4} or [0-9]{1,3}
bool IsLastLabel(const Text& t, size_t from, size_t to) {
    size_t n = to - from;
    bool letters = n >= 2 && n <= 4;
    bool digits = n >= 1 && n <= 3;
    for (size_t i = from; i < to; ++i) {
        letters = letters && IsAsciiLetter(t[i]);
        digits = digits && IsAsciiDigit(t[i]);
    }
    return letters || digits;
}

// "[" then three groups of 1 to 3 digits each followed by a dot, then the last label.
bool IsBracketDomain(const Text& t, size_t from, size_t to) {
    if (from >= to || t[from] != '[') return false;
    size_t i = from + 1;
    for (int group = 0; group < 3; ++group) {
        size_t start = i;
        while (i < to && IsAsciiDigit(t[i]) && i - start < 3) ++i;
        if (i == start || i >= to || t[i] != '.') return false;
        ++i;
    }
    return IsLastLabel(t, i, to);
}

// One or more labels of word characters and hyphens, each followed by a dot, then the last label. The last
// label holds no dot, so it is what follows the last dot.
bool IsLabelDomain(const Text& t, size_t from, size_t to) {
    size_t lastDot = to;
    for (size_t i = from; i < to; ++i) {
        if (t[i] == '.') lastDot = i;
    }
    if (lastDot == to) return false;
    size_t labelStart = from;
    for (size_t i = from; i <= lastDot; ++i) {
        if (t[i] == '.') {
            if (i == labelStart) return false;
            labelStart = i + 1;
        } else if (!(UnicodeText::IsWordCharacter(t[i]) || t[i] == '-')) {
            return false;
        }
    }
    return IsLastLabel(t, lastDot + 1, to);
}

}  // namespace

bool StringExtensions::IsValidEmail(std::string_view strIn) {
    auto decoded = UnicodeText::Decode(strIn);
    if (!decoded) return false;
    const Text& t = *decoded;
    size_t end = t.size();
    // "$" also matches just before one final line feed.
    if (end > 0 && t[end - 1] == '\n') --end;

    size_t at = 0;
    while (at < end && t[at] != '@') {
        char32_t c = t[at];
        if (!(UnicodeText::IsWordCharacter(c) || c == '-' || c == '.')) return false;
        ++at;
    }
    if (at == 0 || at >= end) return false;
    size_t domainEnd = end;
    if (t[domainEnd - 1] == ']') --domainEnd;  // the optional closing bracket
    size_t domainStart = at + 1;
    return IsBracketDomain(t, domainStart, domainEnd) || IsLabelDomain(t, domainStart, domainEnd);
}

bool StringExtensions::IsValidEmail(const std::optional<std::string>& strIn) {
    return strIn.has_value() && IsValidEmail(std::string_view(*strIn));
}

std::optional<std::string> StringExtensions::FirstCharToUpper(const std::optional<std::string>& s) {
    if (!s || s->empty()) {
        ClassLog.Error("There is no first letter");
        return std::nullopt;
    }
    auto decoded = UnicodeText::Decode(*s);
    if (!decoded || decoded->empty()) return *s;
    std::string first = UnicodeText::Encode((*decoded)[0]);
    return UnicodeText::Encode(UnicodeText::ToUpper((*decoded)[0])) + s->substr(first.size());
}

std::string StringExtensions::BoolToStr(bool state) { return state ? "1" : "0"; }

}  // namespace Korvane::Entity
