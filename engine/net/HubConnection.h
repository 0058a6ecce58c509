#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/MainLoop.h"
#include "engine/core/Subject.h"
#include "engine/net/IHttpClient.h"
#include "engine/net/IHubConnection.h"
#include "engine/net/IWebSocket.h"
#include "engine/net/HubRecordReader.h"
#include "engine/net/HubNegotiation.h"

namespace Engine {

// The SignalR Core JSON hub client over WebSockets: negotiation (with redirects) through the app's HTTP
// client, the WebSocket through a socket factory, the handshake and the message records, pings, the server
// timeout, the connect timeout and the reconnect policy, all on the main loop's scheduler in real time (a
// connection must stay alive while game time stands still). Created only as a shared object (Create): its
// callbacks hold it weakly, and it holds itself while it raises an event.
class HubConnection final : public IHubConnection, public std::enable_shared_from_this<HubConnection> {
public:
    // Redirects followed per negotiation before giving up.
    static constexpr int MaxRedirects = 100;

    // `http` must outlive the connection's last call into it (StartClose cancels a pending negotiation).
    static std::shared_ptr<HubConnection> Create(std::string address, IHttpClient& http,
                                                 std::shared_ptr<IWebSocketFactory> sockets,
                                                 MainLoop& loop = MainLoop::Current());
    ~HubConnection() override;

    const std::string& Address() const override { return address; }
    void StartConnect() override;
    void StartClose() override;
    // Ends the connection at once and quietly (see IHubConnectionFactory::AbortAll): no close message, no
    // callbacks of pending invocations, no event; the state becomes Closed.
    void Abort();
    void Invoke(const std::string& method, const std::string& argumentJson, ResultCallback onResult,
                ErrorCallback onError) override;
    Subscription On(const std::string& method, InvocationHandler handler) override;
    Subscription AddMessageHandler(MessageHandler handler) override;

    void SetPingInterval(double seconds) override;
    double PingInterval() const override { return pingInterval; }
    void SetServerTimeout(double seconds) override;
    double ServerTimeout() const override { return serverTimeout; }
    void SetConnectTimeout(double seconds) override;
    double ConnectTimeout() const override { return connectTimeout; }
    void SetReconnectPolicy(HubReconnectPolicy value) override { policy = std::move(value); }
    const HubReconnectPolicy& ReconnectPolicy() const override { return policy; }
    void SetAuthenticator(std::shared_ptr<IHubAuthenticator> value) override { authenticator = std::move(value); }

    const Observable<Unit>& OnConnected() const override { return connected; }
    const Observable<std::string>& OnError() const override { return error; }
    const Observable<Unit>& OnClosed() const override { return closed; }
    const Observable<HubRedirect>& OnRedirected() const override { return redirected; }
    const Observable<std::string>& OnReconnecting() const override { return reconnecting; }
    const Observable<Unit>& OnReconnected() const override { return reconnected; }

    HubConnectionState State() const override { return state; }
    UtcTime LastMessageTime() const override { return lastMessageTime; }
    int RedirectCount() const override { return redirectCount; }
    const std::string& ConnectionId() const override { return connectionId; }
    const std::optional<std::string>& NegotiatedAccessToken() const override { return negotiatedAccessToken; }

    // Records longer than this without their separator break the connection (default 4 MiB).
    void SetMaxRecordBytes(size_t bytes) { reader = HubRecordReader(bytes); }

private:
    HubConnection(std::string address, IHttpClient& http, std::shared_ptr<IWebSocketFactory> sockets,
                  MainLoop& loop);

    struct Pending {
        ResultCallback onResult;
        ErrorCallback onError;
    };
    struct Handler {
        InvocationHandler fn;
        bool alive = true;
    };
    struct MessageEntry {
        MessageHandler fn;
        bool alive = true;
    };

    double Now() const;
    void TouchMessage();
    template <class F>
    auto Guarded(F fn);

    void BeginAttempt();
    void Negotiate();
    void OnNegotiated(const HttpRequest& request, const HttpResponse* response);
    void FollowRedirect(const HubNegotiation& reply);
    void OpenSocket(const std::string& id);
    void OnSocketOpen();
    void OnSocketData(std::string_view data, bool binary, bool final);
    void OnSocketClosed(const std::string& reason);
    void HandleHandshake(std::string_view record);
    void HandleRecord(std::string_view record);
    void HandleServerClose(const HubMessage& message);
    bool RunMessageHandlers(const HubMessage& message);
    void DeliverInvocation(const HubMessage& message);
    void DeliverCompletion(const HubMessage& message);

    // A failure before the handshake reply: ends the first connect, or counts as one failed reconnection.
    void AttemptFailed(const std::string& reason);
    // The established connection is gone: reconnect when the policy allows, else end with the reason (or
    // closed, when the loss was an ordinary close that allowed reconnecting).
    void Lost(const std::string& reason, bool endsWithError = true);
    void ScheduleReconnect(double delay);
    std::optional<double> ReconnectDelay(size_t attemptsMade) const;
    // The end: exactly one closed (no error) or error event.
    void End(const std::optional<std::string>& errorText);
    void StopTransport();
    void FailPending(const std::string& text);
    void Send(std::string record);

    void ArmConnectTimer();
    void ArmPingTimer();
    void ArmServerTimeoutTimer();
    bool RedirectAllowed(const std::string& to) const;

    std::string address;
    IHttpClient& http;
    std::shared_ptr<IWebSocketFactory> sockets;
    MainLoop& loop;
    std::weak_ptr<HubConnection> weakSelf;

    HubConnectionState state = HubConnectionState::Initial;
    double pingInterval = DefaultPingIntervalSeconds;
    double serverTimeout = DefaultServerTimeoutSeconds;
    double connectTimeout = DefaultConnectTimeoutSeconds;
    HubReconnectPolicy policy;
    std::shared_ptr<IHubAuthenticator> authenticator;

    // The current attempt; callbacks of an older one find a different number and do nothing.
    uint64_t attempt = 0;
    std::string currentAddress;
    int redirectCount = 0;
    std::string connectionId;
    std::optional<std::string> negotiatedAccessToken;
    std::optional<uint64_t> negotiateRequest;
    std::unique_ptr<IWebSocket> socket;
    HubRecordReader reader;
    bool handshakeDone = false;
    bool inBinaryMessage = false;
    bool attemptRunning = false;  // between the start of an attempt and its handshake reply or failure
    double attemptStart = 0;
    double lastSend = 0;
    double lastReceive = 0;
    UtcTime lastMessageTime{};

    bool isReconnecting = false;
    size_t reconnectAttempts = 0;

    Subscription connectTimer;
    Subscription pingTimer;
    Subscription timeoutTimer;
    Subscription reconnectTimer;
    Subscription closeStep;

    uint64_t nextInvocationId = 0;
    std::map<std::string, Pending> pending;
    std::unordered_map<std::string, std::vector<std::shared_ptr<Handler>>> handlers;
    std::vector<std::shared_ptr<MessageEntry>> messageHandlers;

    Subject<Unit> connected;
    Subject<std::string> error;
    Subject<Unit> closed;
    Subject<HubRedirect> redirected;
    Subject<std::string> reconnecting;
    Subject<Unit> reconnected;
};

}  // namespace Engine
