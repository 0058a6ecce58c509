#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane::Entity {

// Unicode character classes as the app's text rules use them, on UTF-8 text.
class UnicodeText {
public:
    // The code points of a UTF-8 text; none when the text is not valid UTF-8.
    static std::optional<std::vector<char32_t>> Decode(std::string_view text);
    static std::string Encode(char32_t codePoint);
    // A word character: any letter, decimal digit, non-spacing mark or connector punctuation ("_").
    static bool IsWordCharacter(char32_t c);
    // White space: the Unicode separators and the controls tab, line feed, vertical tab, form feed, carriage
    // return and next line.
    static bool IsWhiteSpace(char32_t c);
    static char32_t ToUpper(char32_t c);
};

}  // namespace Korvane::Entity
