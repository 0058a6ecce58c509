/*
 * Makes hub connections that share one HTTP client and one socket factory, and remembers them so
 * that those still alive can be aborted together.
 */
#include "engine/net/HubConnectionFactory.h"

#include "engine/net/HubConnection.h"
#include "engine/net/LwsWebSocketFactory.h"

namespace Engine {

HubConnectionFactory::HubConnectionFactory(IHttpClient& http, std::string extraCaFile, MainLoop* loop)
    : http(http), sockets(std::make_shared<LwsWebSocketFactory>(std::move(extraCaFile), loop)), loop(loop) {}

HubConnectionFactory::HubConnectionFactory(IHttpClient& http, std::shared_ptr<IWebSocketFactory> sockets,
                                           MainLoop* loop)
    : http(http), sockets(std::move(sockets)), loop(loop) {}

std::shared_ptr<IHubConnection> HubConnectionFactory::Create(const std::string& address) {
    // The list holds weak pointers, so being on it keeps no connection alive.
    std::erase_if(made, [](const std::weak_ptr<HubConnection>& c) { return c.expired(); });
    auto connection = HubConnection::Create(address, http, sockets, loop ? *loop : MainLoop::Current());
    made.push_back(connection);
    return connection;
}

void HubConnectionFactory::AbortAll() {
    // Walks a copy, so the loop stays valid even if `made` changes while a connection is being
    // aborted.
    auto connections = made;
    for (auto& weak : connections) {
        if (auto connection = weak.lock()) connection->Abort();
    }
}

}  // namespace Engine
