#pragma once
#include <cctype>
#include <string>
#include <string_view>

namespace Engine {

// Case rules for protocol words (header and member names, scheme names): ASCII letters only, so the result
// never depends on the machine's locale.
class AsciiText {
public:
    static char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

    static bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (Lower(a[i]) != Lower(b[i])) return false;
        }
        return true;
    }

    static std::string ToLower(std::string_view text) {
        std::string out(text);
        for (auto& c : out) c = Lower(c);
        return out;
    }

    // The first place at or after `from` where `needle` stands without regard to case, or npos.
    static size_t FindIgnoreCase(std::string_view haystack, std::string_view needle, size_t from = 0) {
        if (needle.empty() || haystack.size() < needle.size()) return std::string_view::npos;
        for (size_t i = from; i + needle.size() <= haystack.size(); ++i) {
            if (EqualsIgnoreCase(haystack.substr(i, needle.size()), needle)) return i;
        }
        return std::string_view::npos;
    }
};

}  // namespace Engine
