#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Korvane::Gateway {

// Encoding of the parts of an address (query names and values in form style, see Engine::HttpUrlEncoding).
class UrlText {
public:
    // One path segment: everything but letters, digits and "-._~" is percent-encoded, and a segment of only
    // dots is encoded too, so a value from a server can never add, leave or climb a path level.
    static std::string PathSegment(std::string_view text);

    // An address split at its query and fragment.
    struct Parts {
        std::string base;      // up to the "?"
        std::string query;     // without the "?"
        std::string fragment;  // with its "#", or empty
    };
    static Parts Split(std::string_view address);

    // The query as an ordered collection: each name (none for a part without "=") once, in order of first
    // appearance, with its decoded values.
    using Query = std::vector<std::pair<std::optional<std::string>, std::vector<std::string>>>;
    static Query ParseQuery(std::string_view query);
    static std::string WriteQuery(const Query& query);

    // True for an absolute http(s) address with a host.
    static bool IsAbsoluteHttp(std::string_view address);
};

}  // namespace Korvane::Gateway
