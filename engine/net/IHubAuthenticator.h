#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/net/HttpRequest.h"

namespace Engine {

// The authentication hook of a hub connection. The connection hands it every request it makes (the
// negotiation POST and the WebSocket upgrade, address and headers) right before sending, and every address
// it builds, so the hook can add headers and query members. Called on the main thread.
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
