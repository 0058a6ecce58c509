#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Subject.h"
#include "engine/net/IHubConnection.h"
#include "engine/net/IHubConnectionFactory.h"

namespace TestSupport {

// A hub connection for unit tests of hub gateways. It records what the gateway does (connect and close
// calls, options, invocations) and lets the test play the server and the transport: raise the connection's
// events (each also moves the state the way the real connection does), deliver server invocations and
// other messages, and answer or fail recorded invocations. Nothing happens by itself: events and replies
// are raised exactly when the test calls for them, synchronously.
class FakeHubConnection final : public Engine::IHubConnection {
public:
    struct Invocation {
        std::string method;
        std::string argument;  // the JSON text of the one argument
        ResultCallback onResult;
        ErrorCallback onError;
        bool answered = false;
    };

    explicit FakeHubConnection(std::string address = "https://hub.test/hub");

    // IHubConnection
    const std::string& Address() const override { return address; }
    void StartConnect() override;
    void StartClose() override;
    void Invoke(const std::string& method, const std::string& argumentJson, ResultCallback onResult,
                ErrorCallback onError) override;
    Engine::Subscription On(const std::string& method, InvocationHandler handler) override;
    Engine::Subscription AddMessageHandler(MessageHandler handler) override;
    void SetPingInterval(double seconds) override { pingInterval = seconds; }
    double PingInterval() const override { return pingInterval; }
    void SetServerTimeout(double seconds) override { serverTimeout = seconds; }
    double ServerTimeout() const override { return serverTimeout; }
    void SetConnectTimeout(double seconds) override { connectTimeout = seconds; }
    double ConnectTimeout() const override { return connectTimeout; }
    void SetReconnectPolicy(Engine::HubReconnectPolicy value) override { policy = std::move(value); }
    const Engine::HubReconnectPolicy& ReconnectPolicy() const override { return policy; }
    void SetAuthenticator(std::shared_ptr<Engine::IHubAuthenticator> value) override {
        authenticator = std::move(value);
    }
    const Engine::Observable<Engine::Unit>& OnConnected() const override { return connected; }
    const Engine::Observable<std::string>& OnError() const override { return error; }
    const Engine::Observable<Engine::Unit>& OnClosed() const override { return closed; }
    const Engine::Observable<Engine::HubRedirect>& OnRedirected() const override { return redirected; }
    const Engine::Observable<std::string>& OnReconnecting() const override { return reconnecting; }
    const Engine::Observable<Engine::Unit>& OnReconnected() const override { return reconnected; }
    Engine::HubConnectionState State() const override { return state; }
    Engine::UtcTime LastMessageTime() const override { return lastMessageTime; }
    int RedirectCount() const override { return redirectCount; }
    const std::string& ConnectionId() const override { return connectionId; }
    const std::optional<std::string>& NegotiatedAccessToken() const override { return negotiatedAccessToken; }

    // What the gateway did.
    int startConnectCalls = 0;
    int startCloseCalls = 0;
    const std::vector<Invocation>& Invocations() const { return invocations; }
    // Index of the first unanswered invocation of the method, or nullopt.
    std::optional<size_t> FindPending(const std::string& method) const;
    const std::shared_ptr<Engine::IHubAuthenticator>& Authenticator() const { return authenticator; }
    // Runs the authentication hook over a request like the real connection does before sending it; returns
    // the prepared request (or the request unchanged without a hook).
    Engine::HttpRequest PrepareRequest(Engine::HttpRequest request) const;
    std::string PrepareUri(const std::string& address) const;

    // Playing the connection. Each sets the state first, then raises the event:
    // connected/reconnected -> Connected; closed/error -> Closed; reconnecting -> Reconnecting;
    // redirected -> Redirected (and counts the redirect). Closed, error and reconnecting fail every
    // unanswered invocation first, like a dropped connection.
    void RaiseConnected();
    void RaiseClosed();
    void RaiseError(const std::string& text);
    void RaiseReconnecting(const std::string& reason = "Connection lost");
    void RaiseReconnected();
    void RaiseRedirected(const std::string& to);
    void SetState(Engine::HubConnectionState value) { state = value; }

    // Delivers a server invocation: message handlers first (any answering false stops it), then the
    // handlers of the method. `argumentsJson` is the argument array as JSON text, e.g. R"([{"a":1}])".
    // Also updates the time of the last message (the current main loop's local clock, when there is one).
    void PushInvocation(const std::string& method, const std::string& argumentsJson);
    // Delivers any message to the message handlers (a Completion also answers its invocation by id).
    void PushMessage(const Engine::HubMessage& message);
    // Answers recorded invocation `index` with a result (text) or an error.
    void Reply(size_t index, const std::string& result);
    void ReplyError(size_t index, const std::string& text);

    void SetLastMessageTime(Engine::UtcTime time) { lastMessageTime = time; }
    void SetRedirectCount(int count) { redirectCount = count; }
    void SetConnectionId(std::string id) { connectionId = std::move(id); }
    void SetNegotiatedAccessToken(std::optional<std::string> token) { negotiatedAccessToken = std::move(token); }

    // The first-argument text rule of server invocations, for tests that build messages by hand.
    static std::optional<std::string> FirstArgumentOf(const std::string& argumentsJson);

private:
    struct Handler {
        std::string method;
        InvocationHandler fn;
        bool alive = true;
    };
    struct MessageEntry {
        MessageHandler fn;
        bool alive = true;
    };
    void FailPending(const std::string& text);
    bool RunMessageHandlers(const Engine::HubMessage& message);
    void Touch();

    std::string address;
    Engine::HubConnectionState state = Engine::HubConnectionState::Initial;
    double pingInterval = DefaultPingIntervalSeconds;
    double serverTimeout = DefaultServerTimeoutSeconds;
    double connectTimeout = DefaultConnectTimeoutSeconds;
    Engine::HubReconnectPolicy policy;
    std::shared_ptr<Engine::IHubAuthenticator> authenticator;
    std::vector<Invocation> invocations;
    std::vector<std::shared_ptr<Handler>> handlers;
    std::vector<std::shared_ptr<MessageEntry>> messageHandlers;
    Engine::UtcTime lastMessageTime{};
    int redirectCount = 0;
    std::string connectionId;
    std::optional<std::string> negotiatedAccessToken;
    Engine::Subject<Engine::Unit> connected;
    Engine::Subject<std::string> error;
    Engine::Subject<Engine::Unit> closed;
    Engine::Subject<Engine::HubRedirect> redirected;
    Engine::Subject<std::string> reconnecting;
    Engine::Subject<Engine::Unit> reconnected;
};

// Hands out FakeHubConnections and keeps every one it made, newest last.
class FakeHubConnectionFactory final : public Engine::IHubConnectionFactory {
public:
    std::shared_ptr<Engine::IHubConnection> Create(const std::string& address) override;
    void AbortAll() override { ++abortCalls; }

    size_t Count() const { return created.size(); }
    FakeHubConnection& Last() const { return *created.back(); }
    FakeHubConnection& At(size_t index) const { return *created.at(index); }
    // Runs on every connection right after it is made (e.g. to answer StartConnect at once in a test).
    std::function<void(FakeHubConnection&)> onCreate;

    std::vector<std::shared_ptr<FakeHubConnection>> created;
    int abortCalls = 0;
};

}  // namespace TestSupport
