#pragma once
#include <optional>
#include <string>

namespace Engine {

// A negotiation reply: an error, a redirect to another hub address (with its access token), or the
// connection's ids. Version 1 replies carry a connectionToken, which names the connection on the
// WebSocket; version 0 replies only the connectionId, which then does.
struct HubNegotiation {
    std::optional<std::string> error;
    std::optional<std::string> url;
    std::optional<std::string> accessToken;
    std::string connectionId;
    std::string connectionToken;
    int negotiateVersion = 0;
    bool webSocketsOffered = true;  // false when the reply lists transports without WebSockets over text

    bool IsRedirect() const { return url.has_value(); }
    const std::string& WebSocketId() const { return negotiateVersion >= 1 ? connectionToken : connectionId; }
};

}  // namespace Engine
