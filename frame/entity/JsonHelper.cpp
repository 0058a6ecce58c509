/*
 * Walks the text once and copies it with line breaks and blanks added. Two pieces of state steer
 * it: whether the position is inside a quoted string, and how many brackets are open. The text is
 * not validated, so malformed input still gives output.
 */
#include "frame/entity/JsonHelper.h"

namespace Korvane::Entity {

std::string JsonHelper::FormatJson(std::string_view str) {
    std::string out;
    int level = 0;
    bool quoted = false;
    auto newLine = [&] {
        out += '\n';
        // Surplus closing brackets take level below zero; the clamp keeps the cast from turning
        // that into a huge count.
        out.append(static_cast<size_t>(level > 0 ? level : 0) * 4, ' ');
    };
    for (size_t i = 0; i < str.size(); ++i) {
        char c = str[i];
        if (c == '"') {
            // A quote preceded by an odd number of backslashes is part of the string.
            size_t backslashes = 0;
            for (size_t j = i; j > 0 && str[j - 1] == '\\'; --j) ++backslashes;
            if (backslashes % 2 == 0) quoted = !quoted;
            out += c;
            continue;
        }
        if (quoted) {
            out += c;
            continue;
        }
        switch (c) {
            case '{':
            case '[':
                out += c;
                ++level;
                newLine();
                break;
            case '}':
            case ']':
                // Lowered before the line break, so the closing bracket lines up with the line
                // that opened it.
                --level;
                newLine();
                out += c;
                break;
            case ',':
                out += c;
                newLine();
                break;
            case ':':
                out += ": ";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace Korvane::Entity
