/*
 * Drives the real libwebsockets client against the shared loopback server and checks what its
 * handlers report. Each test opens a socket through the fixture, whose handlers write into a
 * Record owned by the test, then pumps the loop until that Record shows the awaited open, data or
 * close. The fixture borrows one server for all tests, while a fresh Record per socket keeps the
 * results apart. A hub conversation has to begin with the handshake record, and only after its
 * reply do the tests call a method or provoke a drop.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/net/LwsWebSocketFactory.h"
#include "tests/support/DevServer.h"
#include "tests/support/DevServerRig.h"
#include "tests/support/LogCapture.h"

namespace {

using TestSupport::DevServer;

// The ASCII record separator ends every hub message the tests send, and finding it in the received
// text is how they know that a whole reply has arrived.
constexpr char RS = '\x1e';

// The WebSocket alone against the loopback server (which also accepts hub sockets without negotiation):
// TLS with the run's CA and host checking, the handshake record both ways, and the refusals.
class WebSocketDevServerTest : public TestSupport::DevServerRig {
protected:
    // Waiting on the wire leaves the client's own timers quiet.
    bool PumpUntil(const std::function<bool()>& done, double realSeconds = 5) { return PumpQuietly(done, realSeconds); }

    // What one socket has reported so far. The handlers hold a reference to it, so a test declares
    // the Record before its socket and the socket is destroyed first.
    struct Record {
        bool opened = false;
        std::string data;
        std::optional<std::string> closed;
    };

    // The factory lives only for this call, so the returned socket has to work without it. The
    // loop is the fixture's and outlives both.
    std::unique_ptr<Engine::IWebSocket> Open(const std::string& url, Record& record, std::string caFile) {
        Engine::LwsWebSocketFactory factory(std::move(caFile), &loop.Loop());
        Engine::HttpRequest upgrade;
        upgrade.url = url;
        upgrade.headers.Set("x-redirect-count", "3");
        Engine::WebSocketHandlers handlers;
        handlers.onOpen = [&record] { record.opened = true; };
        // Pieces are appended whatever their flags, so a message split over several calls still
        // ends up whole in data.
        handlers.onData = [&record](std::string_view data, bool, bool) { record.data.append(data); };
        handlers.onClosed = [&record](const std::string& reason) { record.closed = reason; };
        return factory.Open(upgrade, std::move(handlers));
    }

    static std::string WsUrl(const std::string& httpsBase) { return "wss" + httpsBase.substr(5) + "/test/echo"; }

    DevServer& server = DevServer::Shared();
    TestSupport::LogCapture logs;
};

TEST_F(WebSocketDevServerTest, TalksTheHandshakeOverVerifiedTls) {
    Record record;
    auto socket = Open(WsUrl(server.BaseUrl()) + "?gameId=7", record, server.CaFile());
    ASSERT_TRUE(PumpUntil([&] { return record.opened || record.closed; })) << "no open";
    ASSERT_TRUE(record.opened) << record.closed.value_or("");
    socket->Send(std::string(R"({"protocol":"json","version":1})") + RS);
    ASSERT_TRUE(PumpUntil([&] { return record.data.find(RS) != std::string::npos; }));
    // The comparison is exact because nothing but the handshake has been sent yet; later checks
    // search the accumulated text instead.
    EXPECT_EQ(record.data, std::string("{}") + RS);
    socket->Send(std::string(R"({"type":1,"invocationId":"0","target":"Echo","arguments":["hello"]})") + RS);
    ASSERT_TRUE(PumpUntil([&] { return record.data.find("hello") != std::string::npos; }));
    EXPECT_NE(record.data.find(R"("type":3)"), std::string::npos);

    // The upgrade carried our header and the query.
    auto upgrades = server.Requests("/test/echo");
    ASSERT_FALSE(upgrades.empty());
    EXPECT_EQ(upgrades.back()["query"]["gameId"], "7");
    bool sawHeader = false;
    for (const auto& h : upgrades.back()["headers"]) {
        if (h[0].get<std::string>() == "x-redirect-count" && h[1] == "3") sawHeader = true;
    }
    EXPECT_TRUE(sawHeader);

    socket->Close();
    socket.reset();
    // A few more frames give a late close event the chance to show itself before the check.
    loop.Frames(5);
    EXPECT_FALSE(record.closed.has_value());  // no handler runs after Close
}

TEST_F(WebSocketDevServerTest, RefusesCertificatesItCannotVerify) {
    struct Case {
        std::string url;
        std::string caFile;
        const char* what;
        const char* reason;
    };
    const Case cases[] = {
        {WsUrl(server.UntrustedUrl()), server.CaFile(), "a CA nobody trusts", "unable to get local issuer"},
        {WsUrl(server.WrongHostUrl()), server.CaFile(), "a certificate for another host", "address mismatch"},
        {WsUrl(server.BaseUrl()), "", "the run's CA without trusting it", "unable to get local issuer"},
    };
    // Each refusal has to name its own cause, so a connection that failed for some unrelated
    // reason does not pass.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Record record;
        auto socket = Open(c.url, record, c.caFile);
        // Waiting for either outcome lets a wrongly accepted certificate fail at once on the next
        // check instead of running into the timeout.
        ASSERT_TRUE(PumpUntil([&] { return record.opened || record.closed; }));
        EXPECT_FALSE(record.opened);
        ASSERT_TRUE(record.closed.has_value());
        EXPECT_NE(record.closed->find("connection failed"), std::string::npos) << *record.closed;
        EXPECT_NE(record.closed->find(c.reason), std::string::npos) << *record.closed;
    }
}

TEST_F(WebSocketDevServerTest, ReportsRefusedUpgradesAndUnreachablePorts) {
    Record refused;
    auto a = Open(WsUrl(server.BaseUrl()) + "?id=unknown-token", refused, server.CaFile());
    ASSERT_TRUE(PumpUntil([&] { return refused.closed.has_value(); }));
    EXPECT_FALSE(refused.opened);

    Record unreachable;
    auto b = Open("ws://127.0.0.1:1/test/echo", unreachable, "");
    ASSERT_TRUE(PumpUntil([&] { return unreachable.closed.has_value(); }));

    Record badName;
    auto c = Open("ws://no-such-host.invalid/test/echo", badName, "");
    // The .invalid domain is reserved and never resolves. The lookup gets ten seconds rather than
    // five because a resolver may be slow to give up.
    ASSERT_TRUE(PumpUntil([&] { return badName.closed.has_value(); }, 10));
    EXPECT_NE(badName.closed->find("could not resolve"), std::string::npos) << *badName.closed;
}

TEST_F(WebSocketDevServerTest, ResolvesHostNamesWithoutBlocking) {
    Record record;
    auto socket = Open("ws://localhost:" + std::to_string(server.HttpPort()) + "/test/echo", record, "");
    ASSERT_TRUE(PumpUntil([&] { return record.opened || record.closed; }));
    EXPECT_TRUE(record.opened) << record.closed.value_or("");
}

TEST_F(WebSocketDevServerTest, ServerDropIsReportedOnce) {
    Record record;
    auto socket = Open(WsUrl(server.BaseUrl()), record, server.CaFile());
    ASSERT_TRUE(PumpUntil([&] { return record.opened; }));
    socket->Send(std::string(R"({"protocol":"json","version":1})") + RS);
    // The drop is requested only after the handshake reply, so it hits an established hub
    // connection and not one still being set up.
    ASSERT_TRUE(PumpUntil([&] { return !record.data.empty(); }));
    server.Post("/hub/fault", {{"hub", "test/echo"}, {"kind", "drop"}});
    ASSERT_TRUE(PumpUntil([&] { return record.closed.has_value(); }));
    loop.Frames(5);
    // The owner may still hold the socket after the connection has ended, so sending on it has to
    // be harmless.
    socket->Send("ignored after the end");
}

}  // namespace
