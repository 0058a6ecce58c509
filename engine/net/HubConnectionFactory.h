#pragma once
#include <memory>
#include <string>

#include "engine/core/MainLoop.h"
#include "engine/net/IHttpClient.h"
#include "engine/net/IHubConnectionFactory.h"
#include "engine/net/IWebSocket.h"

namespace Engine {

// Makes real hub connections: negotiation through the app's HTTP client, WebSockets on libwebsockets.
// `extraCaFile` is trusted for wss:// in addition to the system's store (the loopback test server's CA).
class HubConnectionFactory final : public IHubConnectionFactory {
public:
    explicit HubConnectionFactory(IHttpClient& http, std::string extraCaFile = {}, MainLoop* loop = nullptr);
    HubConnectionFactory(IHttpClient& http, std::shared_ptr<IWebSocketFactory> sockets, MainLoop* loop = nullptr);

    std::shared_ptr<IHubConnection> Create(const std::string& address) override;

private:
    IHttpClient& http;
    std::shared_ptr<IWebSocketFactory> sockets;
    MainLoop* loop;  // the current main loop when null
};

}  // namespace Engine
