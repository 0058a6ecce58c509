#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/net/IWebSocket.h"

namespace TestSupport {

// A WebSocket that the test plays from the server's side: it records the upgrade request and what the
// client sent, and raises open, data and close when told. Like the real socket, nothing reaches the client
// after it closed the socket, and the client may destroy the socket from inside any of its handlers.
class FakeWebSocketFactory final : public Engine::IWebSocketFactory {
public:
    struct Socket {
        Engine::HttpRequest upgrade;
        Engine::WebSocketHandlers handlers;
        std::vector<std::string> sent;
        bool closedByClient = false;
        bool ended = false;

        bool Live() const { return !closedByClient && !ended; }
        void Open() {
            if (!Live()) return;
            auto fn = handlers.onOpen;
            if (fn) fn();
        }
        void Receive(const std::string& text, bool final = true) { Data(text, false, final); }
        void Data(const std::string& bytes, bool binary, bool final) {
            if (!Live()) return;
            auto fn = handlers.onData;
            if (fn) fn(bytes, binary, final);
        }
        void Drop(const std::string& reason = "connection reset") {
            if (!Live()) return;
            ended = true;
            auto fn = handlers.onClosed;
            if (fn) fn(reason);
        }
        // Everything the client sent, joined.
        std::string SentText() const {
            std::string all;
            for (auto& s : sent) all += s;
            return all;
        }
    };

    class Handle final : public Engine::IWebSocket {
    public:
        explicit Handle(std::shared_ptr<Socket> s) : socket(std::move(s)) {}
        ~Handle() override { Close(); }
        void Send(std::string text) override {
            if (socket->Live()) socket->sent.push_back(std::move(text));
        }
        void Close() override { socket->closedByClient = true; }

    private:
        std::shared_ptr<Socket> socket;
    };

    std::unique_ptr<Engine::IWebSocket> Open(const Engine::HttpRequest& upgrade,
                                             Engine::WebSocketHandlers handlers) override {
        auto socket = std::make_shared<Socket>();
        socket->upgrade = upgrade;
        socket->handlers = std::move(handlers);
        opened.push_back(socket);
        return std::make_unique<Handle>(socket);
    }

    Socket& Last() { return *opened.back(); }
    size_t Count() const { return opened.size(); }

    std::vector<std::shared_ptr<Socket>> opened;
};

}  // namespace TestSupport
