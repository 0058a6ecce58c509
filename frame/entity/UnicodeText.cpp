/*
 * Converts between UTF-8 and code points and sorts code points into classes by their ICU general
 * category. Decode gives up on the whole text at the first malformed sequence, so a returned
 * vector holds only code points that Encode can write back.
 */
#include "frame/entity/UnicodeText.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace Korvane::Entity {

std::optional<std::vector<char32_t>> UnicodeText::Decode(std::string_view text) {
    std::vector<char32_t> out;
    // The byte count is an upper bound: "é" takes two bytes but yields one code point.
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    int32_t length = static_cast<int32_t>(text.size());
    int32_t i = 0;
    while (i < length) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) return std::nullopt;
        out.push_back(static_cast<char32_t>(c));
    }
    return out;
}

std::string UnicodeText::Encode(char32_t codePoint) {
    uint8_t buf[4];
    int32_t length = 0;
    UBool error = false;
    // A surrogate or a value above 0x10FFFF sets error, and the result is then an empty string.
    U8_APPEND(buf, length, 4, static_cast<UChar32>(codePoint), error);
    if (error) return {};
    return std::string(reinterpret_cast<const char*>(buf), static_cast<size_t>(length));
}

bool UnicodeText::IsWordCharacter(char32_t c) {
    switch (u_charType(static_cast<UChar32>(c))) {
        case U_UPPERCASE_LETTER:
        case U_LOWERCASE_LETTER:
        case U_TITLECASE_LETTER:
        case U_MODIFIER_LETTER:
        case U_OTHER_LETTER:
        case U_NON_SPACING_MARK:
        case U_DECIMAL_DIGIT_NUMBER:
        case U_CONNECTOR_PUNCTUATION:
            return true;
        default:
            return false;
    }
}

bool UnicodeText::IsWhiteSpace(char32_t c) {
    // These controls are outside the separator categories, so the switch below would miss them.
    if ((c >= 0x09 && c <= 0x0D) || c == 0x85) return true;
    switch (u_charType(static_cast<UChar32>(c))) {
        case U_SPACE_SEPARATOR:
        case U_LINE_SEPARATOR:
        case U_PARAGRAPH_SEPARATOR:
            return true;
        default:
            return false;
    }
}

// Maps one code point to one, so "ß" stays as it is instead of becoming "SS".
char32_t UnicodeText::ToUpper(char32_t c) { return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c))); }

}  // namespace Korvane::Entity
