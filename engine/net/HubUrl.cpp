/*
 * Splits an absolute address into its parts and derives the negotiation and WebSocket addresses
 * from it. Both derivations parse the hub's address, change the scheme, path or query, and join
 * the parts again with ToString, so an address Parse refuses yields no derived address either.
 * Path and query are carried over undecoded, while a fragment and a port equal to the scheme's
 * default are dropped.
 */
#include "engine/net/HubUrl.h"

#include "engine/core/AsciiText.h"
#include "engine/net/HttpUrlEncoding.h"

#include <cctype>
#include <charconv>

namespace Engine {
namespace {

std::string Lower(std::string_view text) { return AsciiText::ToLower(text); }

int DefaultPort(std::string_view scheme) { return scheme == "https" || scheme == "wss" ? 443 : 80; }

// Compares whole names, case-sensitively and without decoding: negotiateVersion is found in
// a=1&negotiateVersion=0 and also when it stands without a value, but not in xnegotiateVersion=1.
bool HasQueryMember(std::string_view query, std::string_view name) {
    size_t pos = 0;
    while (pos <= query.size()) {
        size_t end = query.find('&', pos);
        if (end == std::string_view::npos) end = query.size();
        auto member = query.substr(pos, end - pos);
        auto eq = member.find('=');
        if (member.substr(0, eq) == name) return true;
        pos = end + 1;
    }
    return false;
}

std::string WithMember(const std::string& query, std::string_view member) {
    return query.empty() ? std::string(member) : query + "&" + std::string(member);
}

}  // namespace

std::optional<HubUrl> HubUrl::Parse(std::string_view address) {
    auto sep = address.find("://");
    if (sep == std::string_view::npos || sep == 0) return std::nullopt;
    HubUrl url;
    url.scheme = Lower(address.substr(0, sep));
    if (url.scheme != "http" && url.scheme != "https" && url.scheme != "ws" && url.scheme != "wss") {
        return std::nullopt;
    }
    auto rest = address.substr(sep + 3);
    auto fragment = rest.find('#');
    if (fragment != std::string_view::npos) rest = rest.substr(0, fragment);
    auto authorityEnd = rest.find_first_of("/?");
    auto authority = rest.substr(0, authorityEnd);
    auto tail = authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
    if (authority.find('@') != std::string_view::npos) return std::nullopt;  // no credentials in addresses
    std::string_view portText;
    // An IPv6 literal contains colons itself, so the port is sought only after the bracket:
    // [::1]:8080 gives host ::1 and port 8080.
    if (!authority.empty() && authority.front() == '[') {
        auto close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        url.host = std::string(authority.substr(1, close - 1));
        auto after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return std::nullopt;
            portText = after.substr(1);
        }
    } else {
        auto colon = authority.rfind(':');
        url.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos) portText = authority.substr(colon + 1);
    }
    if (url.host.empty()) return std::nullopt;
    for (char c : url.host) {
        // The cast is needed because std::isspace is undefined for negative char values.
        if (std::isspace(static_cast<unsigned char>(c)) || c == '/' || c == '\\') return std::nullopt;
    }
    url.port = DefaultPort(url.scheme);
    if (!portText.empty()) {
        int port = 0;
        auto [p, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
        // The end pointer check refuses trailing text such as 80a, and the range check refuses -5,
        // which from_chars accepts. A bare colon never gets here and keeps the default port.
        if (ec != std::errc() || p != portText.data() + portText.size() || port <= 0 || port > 65535) {
            return std::nullopt;
        }
        url.port = port;
    }
    auto q = tail.find('?');
    url.path = std::string(tail.substr(0, q));
    // NegotiateAddress calls back() on the path, so it must not be empty.
    if (url.path.empty()) url.path.assign(1, '/');
    if (q != std::string_view::npos) url.query = std::string(tail.substr(q + 1));
    return url;
}

std::string HubUrl::Target() const { return query.empty() ? path : path + "?" + query; }

// Puts back the brackets Parse removed, recognising an IPv6 literal by its colon; without them the
// port could not be told apart from the address.
std::string HubUrl::HostHeader() const {
    std::string h;
    const bool literal6 = host.find(':') != std::string::npos;
    if (literal6) h.push_back('[');
    h.append(host);
    if (literal6) h.push_back(']');
    if (port != DefaultPort(scheme)) {
        h.push_back(':');
        h.append(std::to_string(port));
    }
    return h;
}

std::string HubUrl::ToString() const { return scheme + "://" + HostHeader() + Target(); }

std::optional<std::string> HubUrl::NegotiateAddress(std::string_view hubAddress) {
    auto url = Parse(hubAddress);
    if (!url) return std::nullopt;
    if (url->scheme == "ws") url->scheme = "http";
    if (url->scheme == "wss") url->scheme = "https";
    if (url->path.back() != '/') url->path += '/';
    url->path += "negotiate";
    if (!HasQueryMember(url->query, "negotiateVersion")) url->query = WithMember(url->query, "negotiateVersion=1");
    return url->ToString();
}

std::optional<std::string> HubUrl::WebSocketAddress(std::string_view hubAddress, std::string_view id) {
    auto url = Parse(hubAddress);
    if (!url) return std::nullopt;
    if (url->scheme == "http") url->scheme = "ws";
    if (url->scheme == "https") url->scheme = "wss";
    // The id is encoded so that a character such as & in it cannot start another query member.
    if (!id.empty()) url->query = WithMember(url->query, "id=" + EncodeQueryValue(id));
    return url->ToString();
}

std::string HubUrl::EncodeQueryValue(std::string_view value) { return HttpUrlEncoding::EncodeComponent(value); }

}  // namespace Engine
