#pragma once
#include <memory>
#include <string>

#include "engine/core/MainLoop.h"
#include "engine/net/IWebSocket.h"

namespace Engine {

// Opens LwsWebSockets. `extraCaFile` (PEM) is trusted in addition to the system's store, e.g. the CA that a
// loopback test server made for its run.
class LwsWebSocketFactory final : public IWebSocketFactory {
public:
    explicit LwsWebSocketFactory(std::string extraCaFile = {}, MainLoop* loop = nullptr)
        : extraCaFile(std::move(extraCaFile)), loop(loop) {}

    std::unique_ptr<IWebSocket> Open(const HttpRequest& upgrade, WebSocketHandlers handlers) override;

private:
    std::string extraCaFile;
    MainLoop* loop;  // the current main loop when null
};

}  // namespace Engine
