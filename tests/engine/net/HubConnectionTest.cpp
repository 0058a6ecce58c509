/*
 * Checks the hub connection's protocol work: connecting, redirects, invocations in both
 * directions, and closing. StartConnect posts a negotiation, its reply supplies the socket
 * address, the opened socket sends the handshake, and the server's accepting reply makes the
 * connection Connected. From then on, messages ending in RS are matched to pending calls by
 * invocation id or passed to handlers by target name. Many tests loop over a table and build a new
 * connection for each row, so events, and in places the opened sockets, are cleared first.
 */
#include <gtest/gtest.h>

#include "tests/engine/net/HubConnectionFixture.h"

using Engine::HubConnectionState;
using TestSupport::HubConnectionFixture;

namespace {

// Adds what a gateway's hook adds: a header on every request, a query member on plain HTTP(S) addresses.
class RecordingAuthenticator final : public Engine::IHubAuthenticator {
public:
    void PrepareRequest(Engine::HttpRequest& request) override {
        // Recorded before the header is added; the list's length later shows how many requests
        // passed through the hook.
        requests.push_back(request.method == Engine::HttpMethod::Post ? "POST " + request.url : "GET " + request.url);
        request.headers.Set("x-redirect-count", "7");
    }
    std::string PrepareUri(const std::string& address) override {
        uris.push_back(address);
        // Appending with & relies on the address having a query already, which holds for socket
        // addresses because they carry id=.
        return address + "&access_token=stored";
    }
    std::vector<std::string> requests;
    std::vector<std::string> uris;
};

class HubConnectionTest : public HubConnectionFixture {};

TEST_F(HubConnectionTest, NegotiatesKeepingTheQueryAndUpgradesWithTheConnectionToken) {
    Make("https://hub.test/hubs/game?gameId=42");
    auto hook = std::make_shared<RecordingAuthenticator>();
    hub->SetAuthenticator(hook);
    std::vector<HubConnectionState> seen;
    hub->StartConnect();
    // The state changes inside StartConnect, before any reply has arrived.
    seen.push_back(hub->State());
    ASSERT_EQ(http.Count(), 1u);
    const auto& negotiate = http.Request(0);
    EXPECT_EQ(negotiate.method, Engine::HttpMethod::Post);
    // /negotiate goes at the end of the path, in front of the query, and negotiateVersion is added
    // after the members already there.
    EXPECT_EQ(negotiate.url, "https://hub.test/hubs/game/negotiate?gameId=42&negotiateVersion=1");
    EXPECT_EQ(negotiate.headers.Get("x-redirect-count"), "7");
    // No access token has been negotiated, so no such header is sent.
    EXPECT_FALSE(negotiate.headers.Has("Authorization"));

    AnswerNegotiate();
    ASSERT_EQ(sockets->Count(), 1u);
    // The socket address went through the hook's address step, then the request step.
    EXPECT_EQ(hook->uris, (std::vector<std::string>{"wss://hub.test/hubs/game?gameId=42&id=secret-token"}));
    EXPECT_EQ(Socket().upgrade.url, "wss://hub.test/hubs/game?gameId=42&id=secret-token&access_token=stored");
    EXPECT_EQ(Socket().upgrade.headers.Get("x-redirect-count"), "7");
    // One is the negotiation, the other the socket upgrade. The address hook saw the socket
    // address alone.
    EXPECT_EQ(hook->requests.size(), 2u);
    // The token appears in the socket address, while callers are given the public id.
    EXPECT_EQ(hub->ConnectionId(), "public-id");
    // A negotiation reply is not enough to be connected; the state holds through the socket
    // opening until the handshake is answered.
    EXPECT_EQ(hub->State(), HubConnectionState::Negotiating);

    Socket().Open();
    // Opening the socket makes the client speak first, naming its protocol and version.
    EXPECT_EQ(Socket().sent, (std::vector<std::string>{std::string(R"({"protocol":"json","version":1})") + RS}));
    EXPECT_EQ(hub->State(), HubConnectionState::Negotiating);
    Socket().Receive(std::string("{}") + RS);
    EXPECT_EQ(hub->State(), HubConnectionState::Connected);
    EXPECT_EQ(seen, (std::vector<HubConnectionState>{HubConnectionState::Negotiating}));
    EXPECT_EQ(events, (std::vector<std::string>{"connected"}));
}

TEST_F(HubConnectionTest, PicksTheSocketIdByNegotiationVersion) {
    struct Case {
        const char* reply;
        const char* socketUrl;
        const char* connectionId;
    };
    // Version 1 uses the connectionToken. A missing version or version 0 uses the connectionId,
    // percent-encoded for the address: "a b/c" becomes a%20b%2Fc there, while ConnectionId() keeps
    // the plain text. Replies that list no transports are accepted.
    const Case cases[] = {
        {R"({"negotiateVersion":1,"connectionId":"pub","connectionToken":"tok"})", "wss://h.test/hub?id=tok", "pub"},
        {R"({"connectionId":"pub","availableTransports":[{"transport":"WebSockets","transferFormats":["Text"]}]})",
         "wss://h.test/hub?id=pub", "pub"},
        {R"({"negotiateVersion":0,"connectionId":"a b/c"})", "wss://h.test/hub?id=a%20b%2Fc", "a b/c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        // Without this, the count below would include the sockets of earlier rows.
        sockets->opened.clear();
        Make("https://h.test/hub");
        hub->StartConnect();
        AnswerNegotiate(c.reply);
        ASSERT_EQ(sockets->Count(), 1u);
        EXPECT_EQ(Socket().upgrade.url, c.socketUrl);
        EXPECT_EQ(hub->ConnectionId(), c.connectionId);
    }
}

TEST_F(HubConnectionTest, FollowsRedirectsWithTheirAccessToken) {
    Make("https://hub.test/hubs/game?gameId=42");
    hub->StartConnect();
    AnswerNegotiate(R"({"url":"https://edge.test/client/?hub=game","accessToken":"edge-token"})");
    // The redirect is followed at once: a second negotiation is already waiting while the state
    // reads Redirected.
    EXPECT_EQ(hub->State(), HubConnectionState::Redirected);
    EXPECT_EQ(hub->RedirectCount(), 1);
    EXPECT_EQ(hub->NegotiatedAccessToken(), "edge-token");
    ASSERT_EQ(http.Count(), 2u);
    // The path ends in a slash already, so negotiate joins it without a second one, and the
    // target's own query is kept.
    EXPECT_EQ(http.Request(1).url, "https://edge.test/client/negotiate?hub=game&negotiateVersion=1");
    EXPECT_EQ(http.Request(1).headers.Get("Authorization"), "Bearer edge-token");
    AnswerNegotiate();
    EXPECT_EQ(Socket().upgrade.url, "wss://edge.test/client/?hub=game&id=secret-token");
    // The token from the redirect reply serves both the second negotiation and the socket. The
    // reply to that negotiation brings no token of its own.
    EXPECT_EQ(Socket().upgrade.headers.Get("Authorization"), "Bearer edge-token");
    OpenAndHandshake();
    EXPECT_EQ(events, (std::vector<std::string>{
                          "redirected:https://hub.test/hubs/game?gameId=42->https://edge.test/client/?hub=game",
                          "connected"}));
    // The token was received and sent, yet must not appear in the log.
    EXPECT_FALSE(logs.Contains("edge-token"));
}

TEST_F(HubConnectionTest, RefusesRedirectsThatDowngradeOrNeverEnd) {
    struct Case {
        const char* configured;
        const char* redirect;
        bool followed;
    };
    // From an https address only a target that keeps encryption is followed, which wss does. A
    // plain http address may lead to another http address. Schemes that are neither HTTP nor
    // WebSocket are refused.
    const Case cases[] = {
        {"https://hub.test/hub", "http://evil.test/hub", false},
        {"https://hub.test/hub", "ws://evil.test/hub", false},
        {"https://hub.test/hub", "file:///etc/passwd", false},
        {"https://hub.test/hub", "javascript:alert(1)", false},
        {"https://hub.test/hub", "wss://edge.test/hub", true},
        {"http://127.0.0.1:5000/hub", "http://127.0.0.1:5001/hub", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.redirect);
        events.clear();
        Make(c.configured);
        hub->StartConnect();
        // A followed redirect leaves a second negotiation unanswered. AnswerNegotiate takes the
        // newest one, so the next row is not disturbed by it.
        AnswerNegotiate(std::string(R"({"url":")") + c.redirect + R"("})");
        if (c.followed) {
            EXPECT_EQ(CountEvents("redirected"), 1u);
            EXPECT_EQ(CountEvents("error"), 0u);
        } else {
            EXPECT_EQ(CountEvents("redirected"), 0u);
            ASSERT_EQ(CountEvents("error"), 1u);
            // A refused redirect ends the connect with one error and without a redirected event.
            EXPECT_EQ(hub->State(), HubConnectionState::Closed);
        }
    }

    events.clear();
    Make("https://hub.test/hub");
    hub->StartConnect();
    // Runs MaxRedirects + 1 times: the first MaxRedirects replies are followed, and the last one
    // goes over the limit. A target equal to the current address counts like any other.
    for (int i = 0; i <= Engine::HubConnection::MaxRedirects; ++i) AnswerNegotiate(R"({"url":"https://hub.test/hub"})");
    // The refused redirect is not counted.
    EXPECT_EQ(hub->RedirectCount(), Engine::HubConnection::MaxRedirects);
    EXPECT_EQ(events.back(), "error:Negotiate redirection limit exceeded.");
}

TEST_F(HubConnectionTest, NegotiationFailuresEndTheFirstConnectWithTheirText) {
    struct Case {
        int status;
        const char* body;
        const char* errorContains;
    };
    // Status 200 is not enough: the body must parse, must hold no error, must have a
    // connectionToken when it states version 1, and must offer WebSockets if it lists transports.
    // Another status is reported by code and name.
    const Case cases[] = {
        {200, R"({"error":"Negotiation refused by the application."})", "Negotiation refused by the application."},
        {401, "denied", "401-Unauthorized"},
        {200, "not json", "Negotiation reply unusable"},
        {200, R"({"negotiateVersion":1,"connectionId":"x"})", "without a connectionToken"},
        {200, R"({"connectionId":"x","availableTransports":[{"transport":"LongPolling","transferFormats":["Text"]}]})",
         "no WebSocket transport"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        events.clear();
        Make();
        // The delays are there to show that they do not apply: a first connect that fails is
        // reported once and not tried again.
        hub->SetReconnectPolicy({0.0, 1.0});
        hub->StartConnect();
        AnswerNegotiate(c.body, c.status);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_NE(events[0].find(c.errorContains), std::string::npos) << events[0];
        EXPECT_EQ(events[0].rfind("error:", 0), 0u);
        EXPECT_EQ(hub->State(), HubConnectionState::Closed);
        // Each of these failures is found before a socket is opened.
        EXPECT_EQ(sockets->Count(), 0u);
    }
    // No answer at all.
    events.clear();
    Make();
    hub->StartConnect();
    // Here there is no HTTP status to report, so the error carries the transport's text after the
    // same opening words.
    http.FailNoResponse(*PendingNegotiation(), "Couldn't connect to server");
    EXPECT_EQ(events, (std::vector<std::string>{"error:Negotiation failed: Couldn't connect to server"}));
}

TEST_F(HubConnectionTest, HandshakeErrorEndsTheConnect) {
    Make();
    hub->SetReconnectPolicy({0.0});
    hub->StartConnect();
    AnswerNegotiate();
    Socket().Open();
    // The socket is open by now, but the server refuses the handshake. Its text goes into the
    // error event, and the policy is not used.
    Socket().Receive(std::string(R"({"error":"Requested protocol 'json' is not available."})") + RS);
    EXPECT_EQ(events, (std::vector<std::string>{
                          "error:Server returned handshake error: Requested protocol 'json' is not available."}));
    // The server has not closed the socket, so the client has to.
    EXPECT_TRUE(Socket().closedByClient);
    EXPECT_EQ(hub->State(), HubConnectionState::Closed);
}

TEST_F(HubConnectionTest, HandshakeReplySplitOrSharedWithMessagesIsRead) {
    Make();
    hub->StartConnect();
    AnswerNegotiate();
    std::vector<std::string> calls;
    // Registered before the handshake completes, because the first call arrives in the same frame
    // as the end of the handshake reply. The handle is kept so that the registration lasts.
    auto s = hub->On("MatchFound", [&](const std::string& args) { calls.push_back(args); });
    Socket().Open();
    // Without RS the text is held back as incomplete, so the state does not change yet.
    Socket().Receive("{");
    EXPECT_EQ(hub->State(), HubConnectionState::Negotiating);
    // The rest of the handshake reply, two messages and the start of a third in one frame.
    Socket().Receive(std::string("}") + RS + R"({"type":1,"target":"MatchFound","arguments":[1]})" + RS +
                     R"({"type":6})" + RS + R"({"type":1,"target":"Match)");
    EXPECT_EQ(events, (std::vector<std::string>{"connected"}));
    // The third message has no RS yet and is not delivered, although its beginning has arrived.
    EXPECT_EQ(calls, (std::vector<std::string>{"[1]"}));
    // Completes the target "Match" to "MatchFound". Messages are cut at RS and not at frame
    // borders, so the halves are joined before parsing.
    Socket().Receive(std::string(R"(Found","arguments":[{"a":"b"}]})") + RS);
    EXPECT_EQ(calls, (std::vector<std::string>{"[1]", R"([{"a":"b"}])"}));
}

TEST_F(HubConnectionTest, InvocationRepliesArriveAsText) {
    Make();
    ConnectFully();
    struct Case {
        const char* completionTail;  // after "invocationId":"N"
        const char* expected;        // "ok:..." or "error:..."
    };
    const Case cases[] = {
        // As the server wrote it.
        {R"(,"result":{"status":"joined","players":3})", R"(ok:{"status":"joined","players":3})"},
        {R"(,"result":"esc\u0041\n")", "ok:escA\n"},
        {R"(,"result":"plain text")", "ok:plain text"},
        {R"(,"result":12.5)", "ok:12.5"},
        {R"(,"result":true)", "ok:true"},
        {"", "ok:"},
        {R"(,"result":null)", "ok:"},
        {R"(,"error":"The game is not in valid state.")", "error:The game is not in valid state."},
    };
    std::vector<std::string> replies;
    // Ids count up from 0 in call order, so the index of a row is also the id of its call.
    for (size_t i = 0; i < std::size(cases); ++i) {
        hub->Invoke(
            "Join", R"({"gameId":"g-1"})", [&](const std::string& r) { replies.push_back("ok:" + r); },
            [&](const std::string& e) { replies.push_back("error:" + e); });
    }
    auto sent = Invocations(Socket());
    ASSERT_EQ(sent.size(), std::size(cases));
    // The single argument is placed inside an array, as JSON and not as a quoted string.
    EXPECT_EQ(sent[0], std::string(R"({"arguments":[{"gameId":"g-1"}],"invocationId":"0","target":"Join","type":1})") + RS);
    // Replies in reverse order still find their calls.
    for (size_t i = std::size(cases); i-- > 0;) {
        // For row 5, whose tail is empty, this gives {"type":3,"invocationId":"5"}, a completion
        // without a result.
        Socket().Receive(std::string(R"({"type":3,"invocationId":")") + std::to_string(i) + "\"" +
                         cases[i].completionTail + "}" + RS);
    }
    ASSERT_EQ(replies.size(), std::size(cases));
    // The eight replies were sent last row first, so row 0 is found at replies[7] and row 7 at
    // replies[0].
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(replies[std::size(cases) - 1 - i], cases[i].expected);
}

TEST_F(HubConnectionTest, InvokingWhileNotConnectedFailsAtOnceNamingTheState) {
    Make();
    std::vector<std::string> errors;
    // The error callback runs inside Invoke, so each call adds its text before the state moves on.
    auto invoke = [&] {
        hub->Invoke("move", R"({"move":"Rock"})", nullptr, [&](const std::string& e) { errors.push_back(e); });
    };
    invoke();
    hub->StartConnect();
    invoke();
    AnswerNegotiate();
    Socket().Open();
    // The socket is open, but its handshake is unanswered, so the call is refused just as it was
    // during the negotiation.
    invoke();
    Socket().Receive(std::string("{}") + RS);
    hub->StartClose();
    invoke();
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find("Current state: Initial"), std::string::npos);
    EXPECT_NE(errors[1].find("Current state: Negotiating"), std::string::npos);
    EXPECT_NE(errors[2].find("Current state: Negotiating"), std::string::npos);
    EXPECT_NE(errors[3].find("Current state: CloseInitiated"), std::string::npos);
    // Refused calls are dropped and not queued: none was sent when the connection became Connected
    // in between.
    EXPECT_TRUE(Invocations(Socket()).empty());
}

TEST_F(HubConnectionTest, PendingInvocationsFailWhenTheConnectionDrops) {
    Make();
    ConnectFully();
    std::vector<std::string> outcome;
    hub->Invoke(
        "Join", "{}", [&](const std::string& r) { outcome.push_back("ok:" + r); },
        [&](const std::string& e) { outcome.push_back("error:" + e); });
    // The argument is checked inside Invoke, so this second call fails first and takes outcome[0].
    // The valid one keeps waiting until the drop.
    hub->Invoke("Join", "not json", nullptr, [&](const std::string& e) { outcome.push_back("error:" + e); });
    Socket().Drop("connection reset");
    ASSERT_EQ(outcome.size(), 2u);
    EXPECT_EQ(outcome[0], "error:The argument of 'Join' is not valid JSON.");
    // Each pending call hears of the loss through its own error callback, in addition to the
    // connection's error event.
    EXPECT_EQ(outcome[1], "error:Invocation canceled due to the underlying connection being closed.");
    EXPECT_EQ(events.back(), "error:WebSocket closed: connection reset");
}

TEST_F(HubConnectionTest, ServerInvocationsReachHandlersInArrivalOrderAfterMessageHandlers) {
    Make();
    ConnectFully();
    std::vector<std::string> seen;
    auto a = hub->On("MatchStateChange", [&](const std::string& args) { seen.push_back("change " + args); });
    auto b = hub->On("MatchFound", [&](const std::string& args) { seen.push_back("found " + args); });
    auto second = hub->On("MatchFound", [&](const std::string&) { seen.push_back("found again"); });
    bool passWinner = false;
    auto m = hub->AddMessageHandler([&](const Engine::HubMessage& message) {
        // The handler is given messages of other types too; only calls from the server are
        // recorded.
        if (message.type == Engine::HubMessageType::Invocation) {
            // firstArgument has no value both for an empty array and for a null first element. A
            // string comes without its quotes, an object as JSON text.
            seen.push_back("message " + message.target + " " + message.firstArgument.value_or("<none>"));
        }
        return message.target != "Winner" || passWinner;
    });
    hub->On("Winner", [&](const std::string&) { seen.push_back("winner"); });
    // All three share one frame and are handled one by one: the handlers for one message finish
    // before the next message is looked at.
    Socket().Receive(std::string(R"({"type":1,"target":"MatchFound","arguments":[{"id":1}]})") + RS +
                     R"({"type":1,"target":"Winner","arguments":[]})" + RS +
                     R"({"type":1,"target":"MatchStateChange","arguments":["text",2]})" + RS);
    // Removes this one handler; the other one for the same target stays and receives the next
    // call.
    second.Dispose();
    Socket().Receive(std::string(R"({"type":1,"target":"MatchFound","arguments":[null]})") + RS);
    // The message handler's line comes first for each message, followed by the target's handlers
    // in the order they were added. Those receive the whole argument array, not just its first
    // element.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        R"(message MatchFound {"id":1})", R"(found [{"id":1}])", "found again",
                        "message Winner <none>", "message MatchStateChange text", R"(change ["text",2])",
                        "message MatchFound <none>", "found [null]"}));
}

TEST_F(HubConnectionTest, CloseIsIdempotentAndEndsWithOneClosedEventNextFrame) {
    Make();
    ConnectFully();
    hub->StartClose();
    // The second call changes nothing: one closed event follows in the end.
    hub->StartClose();
    EXPECT_EQ(hub->State(), HubConnectionState::CloseInitiated);
    EXPECT_TRUE(Socket().closedByClient);
    // The server is told before the socket goes: the close message is the last thing sent.
    EXPECT_EQ(Socket().sent.back(), std::string(R"({"type":7})") + RS);
    // The closed event is not raised inside StartClose, so a caller is never called back from its
    // own close.
    EXPECT_EQ(events, (std::vector<std::string>{"connected"}));
    loop.Frames(2);
    // Closing a connection that is already Closed raises no further event.
    hub->StartClose();
    loop.Frames(2);
    EXPECT_EQ(hub->State(), HubConnectionState::Closed);
    EXPECT_EQ(events, (std::vector<std::string>{"connected", "closed"}));

    // A closed connection can connect again.
    hub->StartConnect();
    AnswerNegotiate();
    OpenAndHandshake();
    EXPECT_EQ(events.back(), "connected");
}

TEST_F(HubConnectionTest, CloseFromInsideItsOwnCallbacksIsSafe) {
    // Each case closes (and drops the last reference) from a different callback of the connection.
    enum class Where { Connected, Reply, ServerCall, Error, Redirected };
    for (Where where : {Where::Connected, Where::Reply, Where::ServerCall, Where::Error, Where::Redirected}) {
        SCOPED_TRACE(static_cast<int>(where));
        events.clear();
        Make();
        // Watches the connection without keeping it alive, so the end of each round can tell
        // whether it was destroyed.
        std::weak_ptr<Engine::HubConnection> weak = hub;
        // hub is the fixture's own reference. Releasing it here, while the connection is still
        // running the callback, means the connection must hold itself until that call returns.
        auto closeAndDrop = [this] {
            hub->StartClose();
            hub->StartClose();
            hub.reset();
        };
        std::vector<Engine::Subscription> subs;
        if (where == Where::Connected) subs.push_back(hub->OnConnected().Subscribe(closeAndDrop));
        if (where == Where::Error) subs.push_back(hub->OnError().Subscribe(closeAndDrop));
        if (where == Where::Redirected) subs.push_back(hub->OnRedirected().Subscribe(closeAndDrop));
        if (where == Where::ServerCall) subs.push_back(hub->On("Push", [&](const std::string&) { closeAndDrop(); }));
        hub->StartConnect();
        if (where == Where::Redirected) {
            // The callback runs during this reply and leaves hub empty, so no handshake follows
            // for this case.
            AnswerNegotiate(R"({"url":"https://other.test/hub"})");
        } else {
            AnswerNegotiate();
        }
        // Sockets of earlier rounds are still counted, so the count alone does not show that this
        // connection has one. The check of hub skips the case that has already dropped it.
        if (sockets->Count() > 0 && hub) OpenAndHandshake();
        if (where == Where::Reply && hub) {
            hub->Invoke("Join", "{}", [&](const std::string&) { closeAndDrop(); }, nullptr);
            // A second message follows in the same frame, so reading has to stop cleanly once the
            // reply's callback has closed and released the connection.
            Socket().Receive(std::string(R"({"type":3,"invocationId":"0","result":1})") + RS +
                             R"({"type":1,"target":"Push","arguments":[]})" + RS);
        }
        if (where == Where::ServerCall) {
            // closeAndDrop uses hub, which the first call leaves empty. The second call in this
            // frame must therefore not reach the handler.
            Socket().Receive(std::string(R"({"type":1,"target":"Push","arguments":[]})") + RS +
                             R"({"type":1,"target":"Push","arguments":[]})" + RS);
        }
        // No policy is set, so the drop raises the error event that runs the callback.
        if (where == Where::Error) Socket().Drop();
        loop.Frames(3);
        // Three frames are enough for the close to finish, after which nothing may still hold the
        // connection, neither a timer nor a callback.
        EXPECT_TRUE(weak.expired());
    }
}

TEST_F(HubConnectionTest, ServerCloseEndsOrReconnectsAsItAllows) {
    struct Case {
        const char* close;
        Engine::HubReconnectPolicy policy;
        const char* expectedLast;
    };
    // Reconnecting takes both the server's allowReconnect and a first delay in the policy. If
    // either is missing, the connection ends: with an error event if the server gave an error
    // text, otherwise with closed. When it does reconnect, that text becomes the reason.
    const Case cases[] = {
        {R"({"type":7})", {0.0}, "closed"},
        {R"({"type":7,"error":"Application server closed the connection."})", {0.0},
         "error:Server returned an error on close: Application server closed the connection."},
        {R"({"type":7,"allowReconnect":true})", {0.0}, "reconnecting:Server closed the connection."},
        {R"({"type":7,"error":"restarting","allowReconnect":true})", {0.0},
         "reconnecting:Server returned an error on close: restarting"},
        // Allowed to reconnect, but the policy has no first delay: an ordinary close stays one.
        {R"({"type":7,"allowReconnect":true})", {}, "closed"},
        {R"({"type":7,"allowReconnect":true})", {std::nullopt, 1.0}, "closed"},
        {R"({"type":7,"error":"restarting","allowReconnect":true})", {},
         "error:Server returned an error on close: restarting"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.close) + " with " + std::to_string(c.policy.size()) + " delays");
        events.clear();
        Make();
        hub->SetReconnectPolicy(c.policy);
        ConnectFully();
        Socket().Receive(std::string(c.close) + RS);
        EXPECT_EQ(events.back(), c.expectedLast);
        // "connected" and one more: a close by the server is never reported twice, for example as
        // an error and then as closed.
        EXPECT_EQ(events.size(), 2u);
    }
}

TEST_F(HubConnectionTest, APreAuthenticatingHookHoldsTheConnectInAuthenticating) {
    class PreAuth final : public Engine::IHubAuthenticator {
    public:
        // Makes StartConnect run StartAuthentication first and hold back the negotiation until it
        // reports.
        bool IsPreAuthRequired() const override { return true; }
        void StartAuthentication(std::function<void(std::optional<std::string>)> done) override {
            // Kept so that the test decides when authentication ends. Calling it with no value
            // means success, with a text it means failure for that reason.
            pending = std::move(done);
        }
        void PrepareRequest(Engine::HttpRequest&) override {}
        std::string PrepareUri(const std::string& address) override { return address; }
        std::function<void(std::optional<std::string>)> pending;
    };
    for (bool succeed : {true, false}) {
        events.clear();
        Make();
        auto hook = std::make_shared<PreAuth>();
        hub->SetAuthenticator(hook);
        hub->StartConnect();
        EXPECT_EQ(hub->State(), HubConnectionState::Authenticating);
        EXPECT_FALSE(PendingNegotiation().has_value());
        ASSERT_TRUE(hook->pending);
        if (succeed) {
            hook->pending(std::nullopt);
            // The negotiation starts inside the callback, with no frame needed in between.
            EXPECT_EQ(hub->State(), HubConnectionState::Negotiating);
            EXPECT_TRUE(PendingNegotiation().has_value());
        } else {
            hook->pending(std::string("no credentials"));
            EXPECT_EQ(events, (std::vector<std::string>{"error:Authentication failed: no credentials"}));
        }
        // After a success the connect is still waiting for its negotiation, so it is ended before
        // the next round.
        hub->StartClose();
        loop.Frames(2);
    }
}

TEST_F(HubConnectionTest, LogsMaskTheAccessTokenOfTheAddress) {
    Make("https://hub.test/hub?access_token=very-secret");
    hub->StartConnect();
    // The token comes back in the server's error text, so masking the configured address alone
    // would not keep it out of the log.
    AnswerNegotiate(R"({"error":"refused for access_token=very-secret"})");
    EXPECT_FALSE(logs.Contains("very-secret"));
    // Shows that the connection did write to the log; with an empty log the check above would pass
    // without proving anything.
    EXPECT_TRUE(logs.Contains("[HubConnection] "));
}

}  // namespace
