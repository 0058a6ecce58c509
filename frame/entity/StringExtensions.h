#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Korvane::Entity {

// Text helpers. Texts are UTF-8.
class StringExtensions {
public:
    // A local part of word characters (any Unicode letter, digit, combining mark or connector such as "_"),
    // hyphens and dots; "@"; either "[" and three dot-terminated groups of 1 to 3 digits, or one or more labels
    // of word characters and hyphens each followed by a dot; a last label of 2 to 4 ASCII letters or 1 to 3
    // digits; an optional "]". A single final line feed is tolerated, as the platform's "$" allows it.
    static bool IsValidEmail(std::string_view strIn);
    static bool IsValidEmail(const std::optional<std::string>& strIn);
    // So that a text or a literal picks one of the two above without ambiguity.
    static bool IsValidEmail(const std::string& strIn) { return IsValidEmail(std::string_view(strIn)); }
    static bool IsValidEmail(const char* strIn) { return strIn && IsValidEmail(std::string_view(strIn)); }

    // The text with its first character upper-cased; none for an absent or empty text ("There is no first
    // letter" is logged as an error).
    static std::optional<std::string> FirstCharToUpper(const std::optional<std::string>& s);

    // "1" for true, "0" for false.
    static std::string BoolToStr(bool state);
};

}  // namespace Korvane::Entity
