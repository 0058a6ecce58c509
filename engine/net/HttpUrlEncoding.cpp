/*
 * Converts text to and from percent-encoded form one byte at a time, with no shared state. Decode
 * reads the output of both encoders, because each writes a literal plus sign as %2B. FormBody
 * passes names and values through Encode, so an "&" or "=" inside them cannot be taken for a
 * separator.
 */
#include "engine/net/HttpUrlEncoding.h"

#include <cctype>

namespace Engine {

std::string HttpUrlEncoding::Encode(std::string_view text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Unsigned, because std::isalnum is undefined for negative values and the shift must give a
    // table index from 0 to 15: byte 0xC3 becomes %C3.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '*' || c == '-' || c == '.' || c == '_') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += Hex[c >> 4];
            out += Hex[c & 15];
        }
    }
    return out;
}

std::string HttpUrlEncoding::EncodeComponent(std::string_view text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += Hex[c >> 4];
            out += Hex[c & 15];
        }
    }
    return out;
}

std::string HttpUrlEncoding::Decode(std::string_view text) {
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 &&
                   hex(text[i + 2]) >= 0) {
            // "%2F" gives 2 * 16 + 15 = 47, a slash; a trailing "%2" fails the length check and is
            // copied.
            out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::string HttpUrlEncoding::FormBody(const std::vector<HttpFormField>& fields) {
    std::string out;
    for (auto& f : fields) {
        // Even a field with empty name and value leaves "=", so only the first field goes without
        // a separator.
        if (!out.empty()) out += '&';
        out += Encode(f.name);
        out += '=';
        out += Encode(f.value);
    }
    return out;
}

}  // namespace Engine
