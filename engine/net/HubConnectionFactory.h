#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MainLoop.h"
#include "engine/net/IHttpClient.h"
#include "engine/net/IHubConnectionFactory.h"
#include "engine/net/IWebSocket.h"

namespace Engine {

class HubConnection;

// Makes real hub connections: negotiation through the app's HTTP client, WebSockets on libwebsockets.
// `extraCaFile` is trusted for wss:// in addition to the system's store (the loopback test server's CA).
class HubConnectionFactory final : public IHubConnectionFactory {
public:
    explicit HubConnectionFactory(IHttpClient& http, std::string extraCaFile = {}, MainLoop* loop = nullptr);
    HubConnectionFactory(IHttpClient& http, std::shared_ptr<IWebSocketFactory> sockets, MainLoop* loop = nullptr);

    std::shared_ptr<IHubConnection> Create(const std::string& address) override;
    void AbortAll() override;

private:
    IHttpClient& http;
    std::shared_ptr<IWebSocketFactory> sockets;
    MainLoop* loop;  // the current main loop when null
    std::vector<std::weak_ptr<HubConnection>> made;  // pruned of the gone ones at each Create
};

}  // namespace Engine
