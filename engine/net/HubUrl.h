#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// The parts of an absolute address as the hub client needs them, and the addresses it derives from a hub's
// address: the negotiation POST and the WebSocket upgrade. Addresses are kept as written; only the scheme
// is compared without case.
struct HubUrl {
    std::string scheme;  // lower case: "https", "http", "wss", "ws"
    std::string host;    // without brackets for an IPv6 literal
    int port = 0;        // the scheme's default when none is written
    std::string path;    // "/" when none is written
    std::string query;   // without the '?'; may be empty

    static std::optional<HubUrl> Parse(std::string_view address);

    bool IsSecure() const { return scheme == "https" || scheme == "wss"; }
    bool IsWebSocket() const { return scheme == "ws" || scheme == "wss"; }
    // "path?query" (just the path without a query).
    std::string Target() const;
    std::string HostHeader() const;
    std::string ToString() const;

    // base + "/negotiate", keeping the base's query and adding negotiateVersion=1 (unless it is present).
    static std::optional<std::string> NegotiateAddress(std::string_view hubAddress);
    // The hub's address with a WebSocket scheme, keeping its query and adding id=<connection token>.
    static std::optional<std::string> WebSocketAddress(std::string_view hubAddress, std::string_view id);
    // Percent-encodes a query value.
    static std::string EncodeQueryValue(std::string_view value);
};

}  // namespace Engine
