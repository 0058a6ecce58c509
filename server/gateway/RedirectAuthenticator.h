#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/net/HubUrl.h"
#include "engine/net/IHubAuthenticator.h"
#include "engine/net/IHubConnection.h"

namespace Korvane::Gateway {

// The hub client's authentication hook. Every request of the connection gets the redirect count, and once a
// negotiation reply named an access token, that token as the bearer header; plain HTTP(S) requests and every
// address the connection builds get the player's access token as the query member "access_token".
//
// The player's token is read at each request, not once at connect, so that a reconnection late in a long
// contest sends the token that is valid then. It goes only to the hub host the connection was configured for
// (scheme, host and port of that address, and over TLS when that address is secure): an address a
// negotiation redirected to elsewhere gets only the token that the redirect itself handed out.
class RedirectAuthenticator final : public Engine::IHubAuthenticator {
public:
    using CredentialsSource = std::function<std::string()>;

    static constexpr const char* RedirectCountHeader = "x-redirect-count";
    static constexpr const char* AccessTokenQueryName = "access_token";

    // `connection` is the one the hook serves (it owns the hook, so it is held weakly); `configuredAddress` is
    // the hub address built from the settings.
    RedirectAuthenticator(CredentialsSource credentials, std::weak_ptr<const Engine::IHubConnection> connection,
                          const std::string& configuredAddress);

    bool IsPreAuthRequired() const override { return false; }
    void PrepareRequest(Engine::HttpRequest& request) override;
    // With no stored token, or for an address other than the configured hub host, the address unchanged;
    // otherwise scheme, host, port and path with the old query and "access_token=" + the encoded token.
    std::string PrepareUri(const std::string& uri) override;

    const std::optional<std::string>& LastKnowNegotiatedAccessToken() const { return lastKnowNegotiatedAccessToken; }
    // True when the player's token may be sent to this address.
    bool MaySendCredentialsTo(const std::string& address) const;

private:
    CredentialsSource credentials;
    std::weak_ptr<const Engine::IHubConnection> connection;
    std::optional<Engine::HubUrl> configured;
    std::optional<std::string> lastKnowNegotiatedAccessToken;
};

}  // namespace Korvane::Gateway
