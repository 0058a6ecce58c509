#pragma once
#include <memory>
#include <string>

#include "engine/core/MainLoop.h"
#include "engine/net/IWebSocket.h"

namespace Engine {

// A client WebSocket on libwebsockets, serviced from the Network pump of the main loop without waiting
// (lws_service with a negative timeout). wss:// verifies the server's certificate chain and host name
// against the system's trust store plus an optional extra CA file; verification cannot be switched off.
// Socket events are collected while the library runs and handed out after it returns, so a handler may
// close or destroy the socket.
class LwsWebSocket final : public IWebSocket {
public:
    LwsWebSocket(const HttpRequest& upgrade, WebSocketHandlers handlers, std::string extraCaFile, MainLoop& loop);
    ~LwsWebSocket() override;
    LwsWebSocket(const LwsWebSocket&) = delete;
    LwsWebSocket& operator=(const LwsWebSocket&) = delete;

    void Send(std::string text) override;
    void Close() override;

    struct Session;

private:
    std::shared_ptr<Session> session;
};

}  // namespace Engine
