#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/IClock.h"
#include "engine/core/Observable.h"
#include "engine/core/Subscription.h"
#include "engine/core/Unit.h"
#include "engine/net/HubConnectionState.h"
#include "engine/net/HubMessage.h"
#include "engine/net/IHubAuthenticator.h"

namespace Engine {

// The delay in seconds before the next reconnection attempt, indexed by the number of attempts already made
// after a loss. An entry of none, or an index past the end, ends reconnecting; an empty policy never
// reconnects.
using HubReconnectPolicy = std::vector<std::optional<double>>;

// One connection to a SignalR Core hub over WebSockets with the JSON hub protocol, created from the hub's
// address (http(s); ws(s) is accepted too). Everything happens on the main thread: events, handlers and
// replies arrive from the frame update, except where a call says "at once".
//
// How a connection ends: with exactly one end event, either closed (after StartClose, or a server Close
// message without an error) or error(text) (refused or failed negotiation, failed handshake, connect or
// server timeout, a loss that the reconnect policy does not cover, a server Close with an error). A failure
// of the first connect is an error event and never starts reconnecting. A loss of an established connection
// with a non-empty policy raises reconnecting(reason), then reconnected on success; each new loss starts
// counting attempts from 0 again.
//
// The connection keeps itself alive while it raises an event, so a handler may drop the last reference or
// call StartClose; StartClose is idempotent.
class IHubConnection {
public:
    using ResultCallback = std::function<void(const std::string& result)>;
    using ErrorCallback = std::function<void(const std::string& error)>;
    // Gets every parsed message from the server before the connection acts on it; answering false stops the
    // processing of that message (no reply delivered, no server-invocation handler called).
    using MessageHandler = std::function<bool(const HubMessage& message)>;
    // Gets the argument array of a server invocation as JSON text.
    using InvocationHandler = std::function<void(const std::string& argumentsJson)>;

    static constexpr double DefaultPingIntervalSeconds = 15;
    static constexpr double DefaultServerTimeoutSeconds = 30;
    static constexpr double DefaultConnectTimeoutSeconds = 20;

    virtual ~IHubConnection() = default;

    // The text an invocation fails with when the connection is not Connected.
    static std::string NotConnectedError(const std::string& method, HubConnectionState state) {
        return "Cannot invoke '" + method + "' while the connection is not connected. Current state: " +
               std::string(HubConnectionStateName(state));
    }

    // The address the connection was created from.
    virtual const std::string& Address() const = 0;

    // Starts connecting (negotiation, WebSocket, handshake); only from Initial or Closed, otherwise ignored.
    virtual void StartConnect() = 0;
    // Starts closing: CloseInitiated, then Closed with the closed event. Idempotent; ends a pending
    // reconnection without a reconnected event.
    virtual void StartClose() = 0;

    // Invokes a hub method with one argument (JSON text) and waits for its completion: onResult gets the
    // result as text (an object or array as its JSON text, a string as itself, "" when there is none),
    // onError the server's error verbatim, or a text of ours when the connection drops first. When not
    // Connected, onError runs at once with a text containing "Current state: " and the state's name.
    virtual void Invoke(const std::string& method, const std::string& argumentJson, ResultCallback onResult,
                        ErrorCallback onError) = 0;

    // Handlers of server invocations, called in arrival order; several per method run in the order added.
    virtual Subscription On(const std::string& method, InvocationHandler handler) = 0;
    virtual Subscription AddMessageHandler(MessageHandler handler) = 0;

    // Options, in seconds; all can be changed on a live connection and take effect at once.
    virtual void SetPingInterval(double seconds) = 0;
    virtual double PingInterval() const = 0;
    // Silence from the server for this long loses the connection.
    virtual void SetServerTimeout(double seconds) = 0;
    virtual double ServerTimeout() const = 0;
    // Time allowed from the start of a connect (or of one reconnection attempt) to the handshake reply.
    virtual void SetConnectTimeout(double seconds) = 0;
    virtual double ConnectTimeout() const = 0;
    virtual void SetReconnectPolicy(HubReconnectPolicy policy) = 0;
    virtual const HubReconnectPolicy& ReconnectPolicy() const = 0;
    virtual void SetAuthenticator(std::shared_ptr<IHubAuthenticator> authenticator) = 0;

    // Events.
    virtual const Observable<Unit>& OnConnected() const = 0;
    virtual const Observable<std::string>& OnError() const = 0;
    virtual const Observable<Unit>& OnClosed() const = 0;
    virtual const Observable<HubRedirect>& OnRedirected() const = 0;
    virtual const Observable<std::string>& OnReconnecting() const = 0;  // the reason of the loss
    virtual const Observable<Unit>& OnReconnected() const = 0;

    // Read-only values.
    virtual HubConnectionState State() const = 0;
    // When the last message from the server arrived, on the local clock (the start of the connect until
    // then).
    virtual UtcTime LastMessageTime() const = 0;
    // Redirects followed by the current (or last) negotiation.
    virtual int RedirectCount() const = 0;
    // The connection id of the last negotiation reply ("" before one).
    virtual const std::string& ConnectionId() const = 0;
    // The access token of the last negotiation reply that named one.
    virtual const std::optional<std::string>& NegotiatedAccessToken() const = 0;
};

}  // namespace Engine
