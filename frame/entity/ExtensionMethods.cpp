/*
 * Builds display texts from plain values and holds the random generator that the header's shuffle
 * falls back on when its caller passes none. The colour overload of Colored only turns the
 * channels into hex digits; the text overload it calls writes the tag.
 */
#include "frame/entity/ExtensionMethods.h"

#include <cstdio>

#include "frame/entity/StringExtensions.h"

namespace Korvane::Entity {

std::string ExtensionMethods::UppercaseFirst(const std::optional<std::string>& s) {
    if (!s || s->empty()) return {};
    return StringExtensions::FirstCharToUpper(s).value_or(*s);
}

std::string ExtensionMethods::RemoveEscapeCharacters(std::string_view s) {
    std::string plain;
    plain.reserve(s.size());
    for (char c : s) {
        if (c != '\\') plain += c;
    }
    if (plain.size() < 2) return {};
    return plain.substr(1, plain.size() - 2);
}

std::string ExtensionMethods::ToStringCommasFormatted(int64_t value) {
    bool negative = value < 0;
    // Negating after the cast to unsigned keeps the lowest int64_t defined: its magnitude, 2^63,
    // fits uint64_t but not int64_t.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits still to come are a multiple of three: 1234567 gets one
        // at i = 1 (six left) and at i = 4 (three left).
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

std::string ExtensionMethods::Colored(std::string_view message, Engine::Color color) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", Engine::Color::ToByte(color.r), Engine::Color::ToByte(color.g),
                  Engine::Color::ToByte(color.b), Engine::Color::ToByte(color.a));
    return Colored(message, hex);
}

std::string ExtensionMethods::Colored(std::string_view message, std::string_view hexColor) {
    return "<color=#" + std::string(hexColor) + ">" + std::string(message) + "</color>";
}

std::mt19937& ExtensionMethods::Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

}  // namespace Korvane::Entity
