/*
 * Encodes path segments and takes query strings apart and puts them together again. Split
 * separates base, query and fragment, ParseQuery groups decoded values by name, and WriteQuery
 * encodes them again, so a query can be edited without touching the rest of the address. The
 * functions share no state and take any text: malformed input gives empty or nameless parts, or
 * false from the address check.
 */
#include "server/gateway/UrlText.h"

#include "engine/core/AsciiText.h"
#include "engine/net/HttpUrlEncoding.h"


namespace Korvane::Gateway {
namespace {

constexpr char Hex[] = "0123456789ABCDEF";

}  // namespace

std::string UrlText::PathSegment(std::string_view text) {
    // "." and ".." would move up the path: a segment of dots alone is escaped whole.
    bool onlyDots = !text.empty() && text.find_first_not_of('.') == std::string_view::npos;
    if (!onlyDots) return Engine::HttpUrlEncoding::EncodeComponent(text);
    std::string out;
    for (unsigned char c : text) {
        // Writes the byte as two hex digits, high half first: "." is 0x2E and becomes "%2E", so
        // ".." becomes "%2E%2E".
        out.push_back('%');
        out.push_back(Hex[c >> 4]);
        out.push_back(Hex[c & 0xF]);
    }
    return out;
}

UrlText::Parts UrlText::Split(std::string_view address) {
    Parts parts;
    // The fragment is cut off first, because a "?" behind the "#" belongs to it: "p?a=1#x?y" has
    // the query "a=1" and the fragment "#x?y".
    size_t hash = address.find('#');
    std::string_view beforeHash = address.substr(0, hash);
    if (hash != std::string_view::npos) parts.fragment = std::string(address.substr(hash));
    size_t question = beforeHash.find('?');
    parts.base = std::string(beforeHash.substr(0, question));
    if (question != std::string_view::npos) parts.query = std::string(beforeHash.substr(question + 1));
    return parts;
}

UrlText::Query UrlText::ParseQuery(std::string_view query) {
    Query out;
    size_t start = 0;
    // The start may equal the size, as after the "&" that ends "a=1&"; the last part is then empty
    // and skipped.
    while (start <= query.size()) {
        size_t amp = query.find('&', start);
        std::string_view part = query.substr(start, amp == std::string_view::npos ? std::string_view::npos : amp - start);
        if (!part.empty()) {
            std::optional<std::string> name;
            std::string value;
            // Only the first "=" divides, so "a=b=c" is the name "a" with the value "b=c".
            size_t eq = part.find('=');
            if (eq == std::string_view::npos) {
                value = Engine::HttpUrlEncoding::Decode(part);
            } else {
                name = Engine::HttpUrlEncoding::Decode(part.substr(0, eq));
                value = Engine::HttpUrlEncoding::Decode(part.substr(eq + 1));
            }
            auto it = out.begin();
            while (it != out.end() && it->first != name) ++it;
            if (it == out.end()) {
                out.push_back({name, {value}});
            } else {
                it->second.push_back(value);
            }
        }
        if (amp == std::string_view::npos) break;
        start = amp + 1;
    }
    return out;
}

std::string UrlText::WriteQuery(const Query& query) {
    std::string out;
    // Values of one name come out side by side: "a=1&b=2&a=3" parsed and written again is
    // "a=1&a=3&b=2".
    for (const auto& [name, values] : query) {
        for (const auto& value : values) {
            if (!out.empty()) out.push_back('&');
            if (name) {
                out += Engine::HttpUrlEncoding::Encode(*name);
                out.push_back('=');
            }
            out += Engine::HttpUrlEncoding::Encode(value);
        }
    }
    return out;
}

bool UrlText::IsAbsoluteHttp(std::string_view address) {
    auto lower = [](std::string_view s) { return Engine::AsciiText::ToLower(s); };
    std::string_view rest;
    // A view shorter than the prefix is cut to its own length, so short addresses just fail the
    // comparison.
    if (lower(address.substr(0, 8)) == "https://") {
        rest = address.substr(8);
    } else if (lower(address.substr(0, 7)) == "http://") {
        rest = address.substr(7);
    } else {
        return false;
    }
    size_t end = rest.find_first_of("/?#");
    std::string_view host = rest.substr(0, end);
    return !host.empty() && host.find_first_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace Korvane::Gateway
