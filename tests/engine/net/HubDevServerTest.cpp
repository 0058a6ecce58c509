/*
 * Exercises a whole connection against the loopback server: negotiation, redirects, refusals,
 * calls in both directions, keep-alive, certificates and aborting. Tests configure the server by
 * HTTP posts, connect through the fixture, and compare the client's events with the server's own
 * record in HubState. Configuration and faults that concern the connect have to be posted before
 * it starts. Cases run in a loop reset the server and clear the events first, because both carry
 * over.
 */
#include <gtest/gtest.h>

#include "tests/engine/net/HubDevServerFixture.h"

using Engine::HubConnectionState;
using TestSupport::HubDevServerFixture;

namespace {

class HubDevServerTest : public HubDevServerFixture {
protected:
    // Invokes and pumps until the reply; "ok:<result>" or "error:<text>".
    std::string Call(const std::string& method, const std::string& argument) {
        // Stays empty if neither callback runs before the pump's time limit, and the caller then
        // gets "<no reply>" instead of a hang.
        std::optional<std::string> outcome;
        hub->Invoke(
            method, argument, [&](const std::string& r) { outcome = "ok:" + r; },
            [&](const std::string& e) { outcome = "error:" + e; });
        PumpUntil([&] { return outcome.has_value(); });
        return outcome.value_or("<no reply>");
    }
};

TEST_F(HubDevServerTest, NegotiatesBothVersionsAndTalks) {
    for (int version : {1, 0}) {
        SCOPED_TRACE(version);
        server.Reset();
        events.clear();
        // Sets the highest version the server answers with. The client asks for version 1 in both
        // rounds, so round 0 checks that it accepts the older reply.
        server.Post("/hub/config", {{"hub", "test/echo"}, {"negotiateVersion", version}});
        Make(HubUrl("gameId=abc-1"));
        ASSERT_TRUE(ConnectAndWait()) << (events.empty() ? "" : events.back());
        auto state = HubState();
        ASSERT_EQ(state["negotiations"].size(), 1u);
        EXPECT_EQ(state["negotiations"][0]["query"]["gameId"], "abc-1");
        EXPECT_EQ(state["negotiations"][0]["query"]["negotiateVersion"], "1");
        ASSERT_EQ(state["connections"].size(), 1u);
        EXPECT_EQ(state["connections"][0]["connectionId"], hub->ConnectionId());
        EXPECT_TRUE(state["connections"][0]["handshakeDone"].get<bool>());
        if (version == 1) {
            // Version 1 keeps a separate token for opening the socket. The two values must differ
            // here, or a client that sent the public id instead of the token would go unnoticed.
            EXPECT_NE(state["connections"][0]["connectionToken"], hub->ConnectionId());
        }
        EXPECT_EQ(Call("Echo", R"({"gameId":"abc-1","n":[1,2]})"), R"(ok:{"gameId":"abc-1","n":[1,2]})");
        hub->StartClose();
        ASSERT_TRUE(PumpUntil([&] { return Ended(); }));
        EXPECT_EQ(events, (std::vector<std::string>{"connected", "closed"}));
    }
}

TEST_F(HubDevServerTest, FollowsARedirectWithItsAccessToken) {
    // The redirect points back to the same hub with a different query, so one server can play both
    // ends and "edge=1" marks the second request.
    Fault({{"kind", "redirect"}, {"url", HubUrl("edge=1")}, {"accessToken", "edge-token-123"}});
    Make(HubUrl("gameId=g"));
    ASSERT_TRUE(ConnectAndWait()) << (events.empty() ? "" : events.back());
    // The redirect is reported before "connected", with the full new address.
    EXPECT_EQ(events.front(), "redirected:" + HubUrl("edge=1"));
    EXPECT_EQ(hub->RedirectCount(), 1);
    EXPECT_EQ(hub->NegotiatedAccessToken(), "edge-token-123");
    auto state = HubState();
    ASSERT_EQ(state["negotiations"].size(), 2u);
    EXPECT_EQ(state["negotiations"][1]["query"]["edge"], "1");
    // The token from the redirect reply goes only with the request that follows it; the first
    // negotiation was sent without an authorization header.
    EXPECT_EQ(state["negotiations"][1]["headers"]["authorization"], "Bearer edge-token-123");
    EXPECT_FALSE(state["negotiations"][0]["headers"].contains("authorization"));
    EXPECT_EQ(state["connections"][0]["query"]["edge"], "1");
    // The token must not show up in the captured log either.
    EXPECT_FALSE(logs.Contains("edge-token-123"));
}

TEST_F(HubDevServerTest, RefusedNegotiationAndHandshakeEndTheConnect) {
    struct Case {
        nlohmann::json fault;
        const char* errorContains;
    };
    // Each fault is paired with a piece of the error text it must produce. The first three fail
    // during negotiation, the last two after the socket has opened.
    const Case cases[] = {
        {{{"kind", "negotiateError"}, {"error", "Hub is closed for maintenance."}}, "Hub is closed for maintenance."},
        {{{"kind", "negotiate401"}}, "401-Unauthorized"},
        // Every time: the HTTP client retries a request whose reused connection died once.
        {{{"kind", "refuseNegotiate"}, {"close", true}, {"count", 0}}, "Negotiation failed"},
        {{{"kind", "handshakeError"}, {"error", "Protocol not allowed."}},
         "Server returned handshake error: Protocol not allowed."},
        {{{"kind", "dropOnHandshake"}}, "WebSocket closed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault.dump());
        server.Reset();
        events.clear();
        Fault(c.fault);
        Make(HubUrl());
        // The policy offers two immediate attempts, yet each case must end with a single event: a
        // connect that never succeeded is not retried.
        hub->SetReconnectPolicy({0.0, 0.0});
        hub->StartConnect();
        ASSERT_TRUE(PumpUntil([&] { return Ended(); })) << (events.empty() ? "no event" : events.back());
        ASSERT_EQ(events.size(), 1u) << events.back();
        EXPECT_NE(events[0].find(c.errorContains), std::string::npos) << events[0];
        EXPECT_EQ(hub->State(), HubConnectionState::Closed);
        // The state is already Closed, so these frames only check that nothing more is reported.
        loop.Frames(10);
        EXPECT_EQ(events.size(), 1u);
    }
}

TEST_F(HubDevServerTest, InvocationRepliesAndErrors) {
    Make(HubUrl());
    ASSERT_TRUE(ConnectAndWait());
    // A text result is passed on without its JSON quotes, while numbers, arrays and objects arrive
    // as JSON text: "plain text" loses its quotes, [1,"two"] keeps them.
    EXPECT_EQ(Call("Echo", R"("plain text")"), "ok:plain text");
    EXPECT_EQ(Call("Echo", "12"), "ok:12");
    EXPECT_EQ(Call("Echo", "[1,\"two\"]"), R"(ok:[1,"two"])");
    EXPECT_EQ(Call("Fail", R"("The game is not in valid state.")"), "error:The game is not in valid state.");
    EXPECT_EQ(Call("NoSuchMethod", "{}"),
              "error:Failed to invoke 'NoSuchMethod' due to an error on the server. HubException: Method does not "
              "exist.");
    // Prepares the answer for Join before the call is made, since Join is not one of the server's
    // built-in methods in this test.
    server.Post("/hub/reply", {{"hub", "test/echo"}, {"target", "Join"}, {"result", {{"status", "Joined"}}}});
    EXPECT_EQ(Call("Join", R"({"gameId":"x"})"), R"(ok:{"status":"Joined"})");
    auto invocations = HubState()["invocations"];
    ASSERT_FALSE(invocations.empty());
    EXPECT_EQ(invocations.back()["target"], "Join");
    // `arguments` is an array even for a single argument, so the object that was passed sits at
    // index 0.
    EXPECT_EQ(invocations.back()["arguments"][0]["gameId"], "x");
}

TEST_F(HubDevServerTest, ServerInvocationsArriveInOrder) {
    Make(HubUrl());
    ASSERT_TRUE(ConnectAndWait());
    std::vector<std::string> received;
    // Registered before the first push, because an invocation without a handler at its arrival
    // would not reach `received`.
    auto sub = hub->On("Seq", [&](const std::string& args) { received.push_back(args); });
    for (int i = 0; i < 20; ++i) {
        const std::string number = std::to_string(i);
        server.Post("/hub/push", {{"hub", "test/echo"}, {"target", "Seq"}, {"arguments", {i, "n" + number}}});
    }
    server.Post("/hub/push",
                {{"hub", "test/echo"}, {"target", "Seq"}, {"arguments", {"packed"}}, {"repeat", 30}, {"perFrame", 7}});
    // 20 numbered pushes and 30 repeats of the packed one make 50.
    ASSERT_TRUE(PumpUntil([&] { return received.size() >= 50; }));
    for (int i = 0; i < 20; ++i) {
        const std::string number = std::to_string(i);
        EXPECT_EQ(received[i], "[" + number + ",\"n" + number + "\"]");
    }
    // The packed ones come strictly after the numbered ones, so order also holds between separate
    // pushes and records sharing a frame.
    for (size_t i = 20; i < 50; ++i) EXPECT_EQ(received[i], R"(["packed"])");
    // The pump stopped as soon as 50 had arrived; a duplicate would come in these frames and break
    // the exact count below.
    loop.Frames(10);
    EXPECT_EQ(received.size(), 50u);
}

TEST_F(HubDevServerTest, PingsKeepItAliveAndSilencePastTheTimeoutDropsIt) {
    // Both ends watch each other: the server drops a client silent for 1.5 s, the client a server silent for
    // 1.2 s; pings every 0.3 s (client) and 0.3 s (server) keep the connection for several timeouts.
    server.Post("/hub/config", {{"hub", "test/echo"}, {"keepAliveMs", 300}, {"clientTimeoutMs", 1500}});
    Make(HubUrl());
    hub->SetPingInterval(0.3);
    hub->SetServerTimeout(1.2);
    ASSERT_TRUE(ConnectAndWait());
    // Four seconds span about three client timeouts of 1.2 s and more than two server timeouts of
    // 1.5 s, so the connection survives only if pings flow both ways. Real time is needed because
    // the server's timers do not follow the virtual clock.
    PumpRealTime(4);
    EXPECT_EQ(hub->State(), HubConnectionState::Connected) << (events.empty() ? "" : events.back());
    EXPECT_EQ(events, (std::vector<std::string>{"connected"}));

    // The server goes silent: past the timeout, on the virtual clock, the client gives up.
    hub->SetServerTimeout(15);
    // The longer values make the coming steps exact: a server ping received up to 0.3 s earlier no
    // longer decides whether 14.5 s is still within the limit.
    hub->SetPingInterval(4);
    Fault({{"kind", "silent"}, {"on", true}});
    // 14.5 s is below the timeout of 15 s and the next step brings the silence to 15.5 s, so the
    // error must fall between the two checks.
    loop.Step(14.5);
    EXPECT_EQ(hub->State(), HubConnectionState::Connected);
    loop.Step(1);
    EXPECT_EQ(events.back(), "error:Server timeout elapsed without receiving a message from the server.");
}

TEST_F(HubDevServerTest, UntrustedCertificateIsRefused) {
    Make(server.UntrustedUrl() + "/test/echo");
    hub->StartConnect();
    ASSERT_TRUE(PumpUntil([&] { return Ended(); }));
    ASSERT_EQ(events.size(), 1u);
    // The certificate is already refused on the negotiation request, so no socket is opened and
    // the server lists no connection.
    EXPECT_EQ(events[0].rfind("error:Negotiation failed", 0), 0u) << events[0];
    EXPECT_EQ(HubState()["connections"].size(), 0u);
}

TEST_F(HubDevServerTest, AbortingThroughTheFactoryEndsTheConnectionQuietly) {
    Make(HubUrl());
    ASSERT_TRUE(ConnectAndWait());
    // Holds the reply back so that the call is still pending when the connection is aborted.
    server.Post("/hub/reply", {{"hub", "test/echo"}, {"target", "Echo"}, {"noReply", true}});
    int callbacks = 0;
    hub->Invoke("Echo", R"("held")", [&](const std::string&) { ++callbacks; }, [&](const std::string&) { ++callbacks; });
    loop.Frames(2);

    factory->AbortAll();
    // Checked without running a frame: AbortAll has to close the connection before it returns.
    EXPECT_EQ(hub->State(), Engine::HubConnectionState::Closed);
    auto serverSeesItGone = [&] {
        const auto state = HubState();
        // The server may keep closed connections in its list, so each entry's "open" flag is read
        // instead of expecting an empty list.
        for (const auto& c : state["connections"]) {
            if (c["open"].get<bool>()) return false;
        }
        return true;
    };
    EXPECT_TRUE(PumpUntil(serverSeesItGone));
    hub->StartClose();  // what a gateway's disposal does afterwards
    loop.Frames(3);
    EXPECT_EQ(events, (std::vector<std::string>{"connected"}));
    // Neither callback of the pending call may run. An abort drops it silently, unlike a lost
    // connection, which fails pending calls.
    EXPECT_EQ(callbacks, 0);
}

}  // namespace
