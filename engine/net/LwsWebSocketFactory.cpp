/*
 * Opens each socket with the factory's extra CA file, on its own loop or else the current one.
 */
#include "engine/net/LwsWebSocketFactory.h"

#include "engine/net/LwsWebSocket.h"

namespace Engine {

std::unique_ptr<IWebSocket> LwsWebSocketFactory::Open(const HttpRequest& upgrade, WebSocketHandlers handlers) {
    return std::make_unique<LwsWebSocket>(upgrade, std::move(handlers), extraCaFile,
                                          loop ? *loop : MainLoop::Current());
}

}  // namespace Engine
