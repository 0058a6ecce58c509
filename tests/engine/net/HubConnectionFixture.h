/*
 * Drives a hub connection step by step over fakes: Make builds it and subscribes to its events,
 * AnswerNegotiate replies to its HTTP negotiation, and OpenAndHandshake completes the WebSocket
 * side. ConnectFully runs those steps in the order the connection needs. The test gives each reply
 * itself, so it can check events and State() between any two steps.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/net/HubConnection.h"
#include "tests/engine/net/HubTestTransport.h"
#include "tests/support/FakeHttpClient.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopRig.h"

namespace TestSupport {

// A hub connection over the recording HTTP client and the scripted WebSocket, with every event it raises
// written down as text in order ("connected", "error:<text>", "reconnecting:<reason>", ...).
class HubConnectionFixture : public ::testing::Test, protected LoopRig {
protected:
    static constexpr char RS = '\x1e';
    // The id and the token differ so that a test can tell which one was used: ConnectionId()
    // reports the first, the socket address carries the second.
    static constexpr const char* NegotiateV1 =
        R"({"negotiateVersion":1,"connectionId":"public-id","connectionToken":"secret-token",)"
        R"("availableTransports":[{"transport":"WebSockets","transferFormats":["Text","Binary"]}]})";

    void Make(const std::string& address = "https://hub.test/hubs/game?gameId=42") {
        hub = Engine::HubConnection::Create(address, http, sockets, loop.Loop());
        Watch(*hub);
    }

    void Watch(Engine::IHubConnection& connection) {
        subscriptions.push_back(connection.OnConnected().Subscribe([this] { events.push_back("connected"); }));
        subscriptions.push_back(
            connection.OnError().Subscribe([this](const std::string& e) { events.push_back("error:" + e); }));
        subscriptions.push_back(connection.OnClosed().Subscribe([this] { events.push_back("closed"); }));
        subscriptions.push_back(connection.OnReconnecting().Subscribe(
            [this](const std::string& r) { events.push_back("reconnecting:" + r); }));
        subscriptions.push_back(connection.OnReconnected().Subscribe([this] { events.push_back("reconnected"); }));
        subscriptions.push_back(connection.OnRedirected().Subscribe([this](const Engine::HubRedirect& r) {
            events.push_back("redirected:" + r.from + "->" + r.to);
        }));
    }

    // The newest unanswered negotiation (older connections of a table test may leave theirs behind).
    std::optional<size_t> PendingNegotiation() const {
        // The test i-- > 0 compares before it decrements, so the unsigned index visits 2, 1, 0 for
        // three calls, and an empty list skips the loop.
        for (size_t i = http.Count(); i-- > 0;) {
            const auto& call = http.Calls()[i];
            if (!call.answered && call.request->url.find("/negotiate") != std::string::npos) return i;
        }
        return std::nullopt;
    }

    // A failed assertion here leaves this helper only; the calling test goes on.
    void AnswerNegotiate(const std::string& body = NegotiateV1, int status = 200) {
        auto index = PendingNegotiation();
        ASSERT_TRUE(index.has_value()) << "no negotiation pending";
        http.Respond(*index, status, body);
    }

    FakeWebSocketFactory::Socket& Socket() { return sockets->Last(); }

    void OpenAndHandshake() {
        ASSERT_GT(sockets->Count(), 0u);
        Socket().Open();
        // An empty object ended by RS is the reply that accepts the handshake.
        Socket().Receive(std::string("{}") + RS);
    }

    void ConnectFully() {
        hub->StartConnect();
        AnswerNegotiate();
        OpenAndHandshake();
        ASSERT_EQ(hub->State(), Engine::HubConnectionState::Connected);
    }

    // Events of a kind ("connected", "error", ...), counting prefixes.
    size_t CountEvents(const std::string& kind) const {
        size_t n = 0;
        for (auto& e : events) {
            // Matching from position 0 keeps "reconnected" from counting as "connected", while
            // "error" also counts "error:<text>".
            if (e == kind || e.rfind(kind + ":", 0) == 0) ++n;
        }
        return n;
    }

    std::vector<std::string> Invocations(const FakeWebSocketFactory::Socket& socket) const {
        std::vector<std::string> out;
        for (auto& s : socket.sent) {
            if (s.find("\"type\":1") != std::string::npos) out.push_back(s);
        }
        return out;
    }

    LogCapture logs;
    // loop comes from the base class, which is constructed before this member takes its address.
    FakeHttpClient http{&loop.Loop()};
    std::shared_ptr<FakeWebSocketFactory> sockets = std::make_shared<FakeWebSocketFactory>();
    std::shared_ptr<Engine::HubConnection> hub;
    std::vector<std::string> events;
    // Declared last and so destroyed first, before the events that the subscribed lambdas write
    // to.
    std::vector<Engine::Subscription> subscriptions;
};

}  // namespace TestSupport
