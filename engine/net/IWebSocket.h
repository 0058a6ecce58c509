#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/net/HttpRequest.h"

namespace Engine {

// What a WebSocket reports, from the frame update, never from inside a call made on it.
struct WebSocketHandlers {
    std::function<void()> onOpen;
    // Message bytes as they arrive: a message may come in several pieces; `final` marks its last one.
    std::function<void(std::string_view data, bool binary, bool final)> onData;
    // The end of the socket, whatever the cause (refused, TLS failure, peer close, reset); nothing follows.
    std::function<void(const std::string& reason)> onClosed;
};

// One client WebSocket. The hub client talks to it through this interface so that its protocol logic can
// be tested without a network.
class IWebSocket {
public:
    virtual ~IWebSocket() = default;
    // Queues a text message; ignored once the socket has ended.
    virtual void Send(std::string text) = 0;
    // Starts a normal close; no handler runs after this call. Destroying the socket does the same.
    virtual void Close() = 0;
};

// Opens WebSockets: the upgrade request's address (ws:// or wss://) and headers, as prepared by the caller.
class IWebSocketFactory {
public:
    virtual ~IWebSocketFactory() = default;
    virtual std::unique_ptr<IWebSocket> Open(const HttpRequest& upgrade, WebSocketHandlers handlers) = 0;
};

}  // namespace Engine
