#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/net/HttpRequest.h"

namespace Engine {

// The authentication hook of a hub connection, called on the main thread. The connection hands it every
// request it makes right before sending (PrepareRequest: the negotiation POST, http(s) address and headers,
// and the WebSocket upgrade, ws(s) address and headers) and every WebSocket address it builds (PrepareUri,
// before the upgrade request is made from it), so the hook can add headers and query members. A negotiation
// reply's access token is already set as "Authorization: Bearer <token>" when PrepareRequest runs.
class IHubAuthenticator {
public:
    virtual ~IHubAuthenticator() = default;

    // When true, the connection waits in Authenticating until StartAuthentication reports back; a text
    // passed to `done` is an authentication failure, which ends the connection with that error.
    virtual bool IsPreAuthRequired() const { return false; }
    virtual void StartAuthentication(std::function<void(std::optional<std::string> error)> done) {
        done(std::nullopt);
    }
    virtual void CancelAuthentication() {}

    // Adjusts a request about to be sent: headers, and (for plain HTTP(S) addresses) the address itself.
    virtual void PrepareRequest(HttpRequest& request) = 0;
    // Returns the address to use in place of `address`.
    virtual std::string PrepareUri(const std::string& address) = 0;
};

}  // namespace Engine
