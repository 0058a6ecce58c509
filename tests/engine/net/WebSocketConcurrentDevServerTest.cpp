#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "engine/net/LwsWebSocketFactory.h"
#include "tests/support/DevServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopRig.h"

namespace {

using TestSupport::DevServer;

// The app keeps two hub sockets open at once. Both handshakes must succeed while they run side by side, and
// closing and destroying both must hand back every byte of their TLS setup (the leak checker of the test run
// fails the binary otherwise).
TEST(WebSocketConcurrentDevServerTest, TwoSecureSocketsOpenTogetherAndReleaseEverythingOnClose) {
    DevServer& server = DevServer::Shared();
    KORVANE_REQUIRE_DEVSERVER(server);
    server.Reset();
    TestSupport::LogCapture logs;

    struct Record {
        bool opened = false;
        std::optional<std::string> closed;
    };
    Record first;
    Record second;
    {
        TestSupport::LoopRig rig;
        auto& loop = rig.loop;
        auto pumpUntil = [&rig](const std::function<bool()>& done) { return rig.PumpQuietly(done); };
        Engine::LwsWebSocketFactory factory(server.CaFile(), &loop.Loop());
        auto open = [&](Record& record) {
            Engine::WebSocketHandlers handlers;
            handlers.onOpen = [&record] { record.opened = true; };
            handlers.onClosed = [&record](const std::string& reason) { record.closed = reason; };
            Engine::HttpRequest upgrade;
            upgrade.url = "wss" + server.BaseUrl().substr(5) + "/test/echo";
            return factory.Open(upgrade, std::move(handlers));
        };
        auto a = open(first);
        auto b = open(second);
        ASSERT_TRUE(pumpUntil([&] { return (first.opened || first.closed) && (second.opened || second.closed); }));
        ASSERT_TRUE(first.opened) << first.closed.value_or("");
        ASSERT_TRUE(second.opened) << second.closed.value_or("");

        // Closing one while the other stays open, then the other, as the app does when a contest ends.
        a->Close();
        a.reset();
        loop.Frames(20);
        b->Close();
        b.reset();
        loop.Frames(20);
    }
    EXPECT_FALSE(first.closed) << "a socket closed by its owner reports nothing";
    EXPECT_FALSE(second.closed);
}

}  // namespace
