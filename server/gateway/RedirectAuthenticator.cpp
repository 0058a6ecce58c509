/*
 * Decides which credential goes on each request of a hub connection. PrepareRequest sets the
 * redirect count, lets PrepareUri add the player's token to addresses that are not WebSocket ones,
 * then sets the bearer header from the last negotiated token. PrepareUri first asks
 * MaySendCredentialsTo, which compares with the address parsed once in the constructor; if that
 * parse failed, the player's token goes nowhere.
 */
#include "server/gateway/RedirectAuthenticator.h"

#include <string_view>

namespace Korvane::Gateway {
namespace {

bool SameScheme(const Engine::HubUrl& a, const Engine::HubUrl& b) {
    // The hub client moves between the HTTP and the WebSocket form of one address.
    return a.IsSecure() == b.IsSecure();
}

// The query without any earlier "access_token" member, so that an address prepared twice carries the token once.
std::string WithoutAccessToken(std::string_view query) {
    std::string out;
    size_t start = 0;
    // The bound includes the end, so an empty query makes one pass with an empty part, which is
    // skipped. "id=5&access_token=abc&x=1" comes out as "id=5&x=1".
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string_view::npos) end = query.size();
        std::string_view part = query.substr(start, end - start);
        std::string_view name = part.substr(0, part.find('='));
        if (!part.empty() && name != RedirectAuthenticator::AccessTokenQueryName) {
            if (!out.empty()) out += '&';
            out += part;
        }
        start = end + 1;
    }
    return out;
}

}  // namespace

RedirectAuthenticator::RedirectAuthenticator(CredentialsSource credentials,
                                             std::weak_ptr<const Engine::IHubConnection> connection,
                                             const std::string& configuredAddress)
    : credentials(std::move(credentials)),
      connection(std::move(connection)),
      configured(Engine::HubUrl::Parse(configuredAddress)) {}

// An address that does not parse is refused. With a secure configured address, the secure
// WebSocket form on the same host and port passes, while a plain one or another port does not.
bool RedirectAuthenticator::MaySendCredentialsTo(const std::string& address) const {
    if (!configured) return false;
    auto target = Engine::HubUrl::Parse(address);
    if (!target) return false;
    if (configured->IsSecure() && !target->IsSecure()) return false;
    return SameScheme(*configured, *target) && target->host == configured->host && target->port == configured->port;
}

void RedirectAuthenticator::PrepareRequest(Engine::HttpRequest& request) {
    auto served = connection.lock();
    request.headers.Set(RedirectCountHeader, std::to_string(served ? served->RedirectCount() : 0));
    auto url = Engine::HubUrl::Parse(request.url);
    if (url && !url->IsWebSocket()) request.url = PrepareUri(request.url);
    if (served) {
        const auto& negotiated = served->NegotiatedAccessToken();
        // An empty or absent token does not erase the remembered one, which is still sent after
        // the connection object has gone.
        if (negotiated && !negotiated->empty()) lastKnowNegotiatedAccessToken = negotiated;
    }
    if (lastKnowNegotiatedAccessToken) request.headers.Set("Authorization", "Bearer " + *lastKnowNegotiatedAccessToken);
}

std::string RedirectAuthenticator::PrepareUri(const std::string& uri) {
    const std::string token = credentials ? credentials() : std::string();
    if (token.empty() || !MaySendCredentialsTo(uri)) return uri;
    auto url = Engine::HubUrl::Parse(uri);
    if (!url) return uri;
    std::string query = WithoutAccessToken(url->query);
    query += query.empty() ? "" : "&";
    query += std::string(AccessTokenQueryName) + "=" + Engine::HubUrl::EncodeQueryValue(token);
    url->query = std::move(query);
    return url->ToString();
}

}  // namespace Korvane::Gateway
