/*
 * Runs a hub connection from an HTTP negotiation, through redirects, to a WebSocket whose first
 * record exchange is a handshake, and then dispatches JSON records to handlers and pending
 * invocations. The attempt counter ties asynchronous work to the try that started it: raising it
 * voids callbacks wrapped earlier by Guarded, and code that calls out to user hooks compares it
 * afterwards to see whether the connection was ended meanwhile. AttemptFailed handles trouble
 * before the handshake and Lost handles it after; both lead either to a scheduled reconnect or to
 * End, which raises the final event.
 */
#include "engine/net/HubConnection.h"

#include <algorithm>

#include "engine/core/CallbackGuard.h"
#include "engine/core/Redaction.h"
#include "engine/core/TaggedLog.h"
#include "engine/json/Json.h"
#include "engine/net/HttpStatus.h"
#include "engine/net/HubProtocol.h"
#include "engine/net/HubUrl.h"

namespace Engine {
namespace {

constexpr Engine::TaggedLog ClassLog{"HubConnection"};

// Handed to the error callback of every invocation still unanswered when Lost or End runs.
constexpr const char* DroppedText = "Invocation canceled due to the underlying connection being closed.";
constexpr size_t MaxBodyInError = 256;

std::string Seconds(double value) { return Json::NumberText(value); }

// Keeps error texts short: a body of 256 bytes stays whole, one of 300 is cut to 256 plus "...".
std::string ShortBody(const std::string& body) {
    std::string text = body.size() > MaxBodyInError ? body.substr(0, MaxBodyInError) + "..." : body;
    return Redaction::MaskSecrets(text);
}

}  // namespace

std::shared_ptr<HubConnection> HubConnection::Create(std::string address, IHttpClient& http,
                                                     std::shared_ptr<IWebSocketFactory> sockets, MainLoop& loop) {
    std::shared_ptr<HubConnection> connection(new HubConnection(std::move(address), http, std::move(sockets), loop));
    // Guarded copies weakSelf into its callbacks, so it must be set before any of them is made.
    // The constructor cannot do it, as no shared_ptr owns the object yet.
    connection->weakSelf = connection;
    return connection;
}

HubConnection::HubConnection(std::string address, IHttpClient& http, std::shared_ptr<IWebSocketFactory> sockets,
                             MainLoop& loop)
    : address(std::move(address)), http(http), sockets(std::move(sockets)), loop(loop) {
    lastMessageTime = loop.Clock().LocalNow();
}

// Invocations still pending get neither a result nor an error callback here.
HubConnection::~HubConnection() {
    // Quietly: nobody is left to hear events. Timers and the socket go with their handles; a negotiation
    // still running finds its connection gone and does nothing.
    connectTimer.Dispose();
    pingTimer.Dispose();
    timeoutTimer.Dispose();
    reconnectTimer.Dispose();
    closeStep.Dispose();
    socket.reset();
}

// Deadlines are computed from this reading and waited for with TimeKind::Real, so both sides must
// stay on the same time kind. lastMessageTime is separate and uses the loop's clock.
double HubConnection::Now() const { return loop.GetScheduler().Now(TimeKind::Real); }

void HubConnection::TouchMessage() { lastMessageTime = loop.Clock().LocalNow(); }

// Wraps a callback of the current attempt: it runs only while the connection exists and the attempt is
// still the current one, and it keeps the connection alive while it runs.
template <class F>
auto HubConnection::Guarded(F fn) {
    // The attempt number is copied when the callback is wrapped, so raise the counter before
    // wrapping: a callback made during attempt 4 does nothing once the counter is 5. The weak
    // pointer keeps stored callbacks from owning the connection that holds them.
    return [weak = weakSelf, forAttempt = attempt, fn = std::move(fn)](auto&&... args) mutable {
        auto self = weak.lock();
        if (!self || self->attempt != forAttempt) return;
        fn(*self, std::forward<decltype(args)>(args)...);
    };
}

// Starts only from Initial or Closed. While a close is still waiting for its next frame the call
// is ignored, so a restart has to wait for the closed event.
void HubConnection::StartConnect() {
    if (state != HubConnectionState::Initial && state != HubConnectionState::Closed) {
        ClassLog.Info("StartConnect ignored in state " + std::string(HubConnectionStateName(state)));
        return;
    }
    isReconnecting = false;
    reconnectAttempts = 0;
    connectionId.clear();
    TouchMessage();
    ClassLog.Info("Connecting to " + Redaction::MaskAddress(address));
    BeginAttempt();
}

// Shared by the first connect and each reconnect. The counter goes up before StopTransport, so
// anything that cancelling the old request or socket calls back is already void. Every attempt
// starts again from the configured address, not from where an earlier redirect led.
void HubConnection::BeginAttempt() {
    auto self = shared_from_this();
    ++attempt;
    StopTransport();
    currentAddress = address;
    redirectCount = 0;
    // Must be set before ArmConnectTimer, which measures its deadline from here. The one deadline
    // spans authentication, negotiation, redirects and the handshake.
    attemptStart = Now();
    attemptRunning = true;
    ArmConnectTimer();
    // During a reconnect the state stays Reconnecting until the handshake succeeds; the
    // intermediate states show only on a first connect.
    if (!isReconnecting) state = HubConnectionState::Authenticating;
    if (authenticator && authenticator->IsPreAuthRequired()) {
        // An empty failure means success. The callback may come much later, and if the attempt has
        // ended by then it is ignored.
        auto done = Guarded([](HubConnection& c, std::optional<std::string> failure) {
            if (failure) {
                c.AttemptFailed("Authentication failed: " + *failure);
            } else {
                c.Negotiate();
            }
        });
        RunGuarded("HubConnection authentication", [&] { authenticator->StartAuthentication(std::move(done)); });
        return;
    }
    Negotiate();
}

// Posts to the current address and leaves the rest to OnNegotiated. It runs once per attempt and
// again after each redirect, when the state stays Redirected instead of going back to Negotiating.
void HubConnection::Negotiate() {
    auto target = HubUrl::NegotiateAddress(currentAddress);
    if (!target) {
        AttemptFailed("Invalid hub address: " + Redaction::MaskAddress(currentAddress));
        return;
    }
    if (!isReconnecting && state != HubConnectionState::Redirected) state = HubConnectionState::Negotiating;
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = *target;
    // Set before the authenticator's hook, so the hook works on a request that already carries the
    // bearer token.
    if (negotiatedAccessToken && !negotiatedAccessToken->empty()) {
        request.headers.Set("Authorization", "Bearer " + *negotiatedAccessToken);
    }
    if (authenticator) {
        const uint64_t before = attempt;
        RunGuarded("HubConnection PrepareRequest", [&] { authenticator->PrepareRequest(request); });
        if (attempt != before) return;  // the hook closed the connection
    }
    auto sent = http.Send(std::move(request),
                          Guarded([](HubConnection& c, const HttpRequest& req, const HttpResponse* response) {
                              c.OnNegotiated(req, response);
                          }));
    // Kept so that StopTransport can cancel the request if the attempt ends first.
    if (sent) negotiateRequest = sent->id;
}

// Sorts the answer by elimination: no answer, a bad status, an unreadable body, an error from the
// server, a redirect, a missing transport. Only a reply that passes all of them opens a socket.
void HubConnection::OnNegotiated(const HttpRequest& request, const HttpResponse* response) {
    auto self = shared_from_this();
    // The request is over, so StopTransport must not try to cancel it.
    negotiateRequest.reset();
    if (!response) {
        AttemptFailed("Negotiation failed: " + (request.error.empty() ? std::string("no answer") : request.error));
        return;
    }
    if (!response->IsSuccess()) {
        std::string reason = response->reason.empty() ? std::string(HttpStatusPhrase(response->statusCode))
                                                      : response->reason;
        AttemptFailed("Negotiation failed. Status Code: " + std::to_string(response->statusCode) + "-" + reason +
                      " Message: " + ShortBody(response->body));
        return;
    }
    std::string problem;
    auto reply = HubProtocol::ReadNegotiation(response->body, &problem);
    if (!reply) {
        AttemptFailed("Negotiation reply unusable: " + problem);
        return;
    }
    if (reply->error) {
        AttemptFailed(*reply->error);
        return;
    }
    if (reply->IsRedirect()) {
        FollowRedirect(*reply);
        return;
    }
    if (!reply->webSocketsOffered) {
        AttemptFailed("Unable to connect: the server offers no WebSocket transport with text frames.");
        return;
    }
    // The two ids are taken separately: connectionId is what the connection keeps, while
    // WebSocketId() goes into the socket address.
    connectionId = reply->connectionId;
    OpenSocket(reply->WebSocketId());
}

// Judges against the configured address rather than the current one, so the answer does not depend
// on earlier hops. A target that cannot be parsed is refused.
bool HubConnection::RedirectAllowed(const std::string& to) const {
    auto target = HubUrl::Parse(to);
    if (!target) return false;
    if (target->IsSecure()) return true;
    // A plain address is followed only when the connection was configured plain (a loopback test server);
    // a secure connection never downgrades.
    auto origin = HubUrl::Parse(address);
    return origin && !origin->IsSecure();
}

// Requires a reply whose url is set, which OnNegotiated ensures through IsRedirect.
void HubConnection::FollowRedirect(const HubNegotiation& reply) {
    const std::string& to = *reply.url;
    if (!RedirectAllowed(to)) {
        AttemptFailed("Negotiation redirected to a refused address: " + Redaction::MaskAddress(to));
        return;
    }
    // Checked before counting, so exactly MaxRedirects hops are followed in one attempt and the
    // next one fails it.
    if (redirectCount >= MaxRedirects) {
        AttemptFailed("Negotiate redirection limit exceeded.");
        return;
    }
    ++redirectCount;
    // A redirect without a token leaves the earlier one in use, for the next negotiation as well
    // as for the socket upgrade.
    if (reply.accessToken && !reply.accessToken->empty()) negotiatedAccessToken = reply.accessToken;
    // Built before currentAddress is overwritten, since the event reports both the old and the new
    // address.
    HubRedirect event{currentAddress, to};
    currentAddress = to;
    if (!isReconnecting) state = HubConnectionState::Redirected;
    ClassLog.Info("Redirected to " + Redaction::MaskAddress(to));
    const uint64_t before = attempt;
    redirected.OnNext(event);
    // A subscriber may have closed or aborted the connection; negotiating on would revive it.
    if (attempt != before) return;
    Negotiate();
}

// Builds the upgrade request and hands it to the socket factory. The connection is not usable yet
// when this returns: OnSocketOpen sends the handshake and HandleHandshake completes it.
void HubConnection::OpenSocket(const std::string& id) {
    auto target = HubUrl::WebSocketAddress(currentAddress, id);
    if (!target) {
        AttemptFailed("Invalid hub address: " + Redaction::MaskAddress(currentAddress));
        return;
    }
    std::string url = *target;
    const uint64_t before = attempt;
    if (authenticator) {
        RunGuarded("HubConnection PrepareUri", [&] { url = authenticator->PrepareUri(url); });
    }
    HttpRequest upgrade;
    upgrade.method = HttpMethod::Get;
    upgrade.url = url;
    if (negotiatedAccessToken && !negotiatedAccessToken->empty()) {
        upgrade.headers.Set("Authorization", "Bearer " + *negotiatedAccessToken);
    }
    if (authenticator) RunGuarded("HubConnection PrepareRequest", [&] { authenticator->PrepareRequest(upgrade); });
    // One check covers both hooks above. It must come before the handlers are wrapped, or they
    // would be bound to the newer attempt number and pass as current.
    if (attempt != before) return;
    reader.Clear();
    handshakeDone = false;
    inBinaryMessage = false;
    WebSocketHandlers handlers;
    handlers.onOpen = Guarded([](HubConnection& c) { c.OnSocketOpen(); });
    handlers.onData = Guarded([](HubConnection& c, std::string_view data, bool binary, bool final) {
        c.OnSocketData(data, binary, final);
    });
    handlers.onClosed = Guarded([](HubConnection& c, const std::string& reason) { c.OnSocketClosed(reason); });
    socket = sockets->Open(upgrade, std::move(handlers));
    if (!socket) AttemptFailed("Unable to open the WebSocket");
}

// The handshake request has to be the first record on the socket; handshakeDone stays false until
// the server's reply is read.
void HubConnection::OnSocketOpen() {
    auto self = shared_from_this();
    lastReceive = Now();
    Send(HubProtocol::HandshakeRequest());
}

// Feeds text to the reader, which cuts it into records, so the final flag matters only for
// skipping binary messages. lastReceive moves with any data, even skipped binary, while
// lastMessageTime moves once per record.
void HubConnection::OnSocketData(std::string_view data, bool binary, bool final) {
    auto self = shared_from_this();
    const uint64_t forAttempt = attempt;
    lastReceive = Now();
    if (binary || inBinaryMessage) {
        // The JSON protocol speaks text only; a binary message is skipped whole.
        if (!inBinaryMessage) ClassLog.Warning("Dropped a binary WebSocket message");
        // A binary piece with final false sets the flag, so later pieces are skipped whatever
        // their binary value, up to and including the one with final true.
        inBinaryMessage = !final;
        return;
    }
    const bool framed = reader.FeedEach(data, [&](std::string_view record) {
        if (attempt != forAttempt || !socket) return false;
        TouchMessage();
        if (!handshakeDone) {
            HandleHandshake(record);
        } else {
            HandleRecord(record);
        }
        // Returning false stops the feed, so records left in the same data are not delivered after
        // a handler has ended the attempt.
        return attempt == forAttempt && socket != nullptr;
    });
    // The attempt is compared again because a feed stopped by a handler that closed the connection
    // must not be reported as a framing error.
    if (!framed && attempt == forAttempt) {
        // Framing is lost: nothing after this can be trusted.
        const std::string reason = "A message exceeded the maximum size; the connection was dropped.";
        if (handshakeDone) {
            Lost(reason);
        } else {
            AttemptFailed(reason);
        }
    }
}

void HubConnection::OnSocketClosed(const std::string& reason) {
    auto self = shared_from_this();
    // Dropped first, so that StopTransport does not call Close on a socket that has already
    // closed.
    socket.reset();
    const std::string text = "WebSocket closed: " + reason;
    if (handshakeDone) {
        Lost(text);
    } else {
        AttemptFailed(text);
    }
}

// A refusal text comes back both for an unreadable reply and for an error sent by the server;
// malformed tells them apart, and only the server's own error gets the prefix.
void HubConnection::HandleHandshake(std::string_view record) {
    bool malformed = false;
    auto refusal = HubProtocol::ReadHandshakeReply(record, &malformed);
    if (refusal) {
        AttemptFailed(malformed ? *refusal : "Server returned handshake error: " + *refusal);
        return;
    }
    handshakeDone = true;
    connectTimer.Dispose();
    lastReceive = Now();
    ArmPingTimer();
    ArmServerTimeoutTimer();
    attemptRunning = false;
    // Timers, flags and state are all in place before the event is raised, so a subscriber can
    // call Invoke straight from it.
    state = HubConnectionState::Connected;
    if (isReconnecting) {
        isReconnecting = false;
        reconnectAttempts = 0;
        ClassLog.Info("Reconnected");
        reconnected.OnNext(Unit{});
    } else {
        ClassLog.Info("Connected");
        connected.OnNext(Unit{});
    }
}

// A record that cannot be read is logged and skipped without ending the connection. A message
// handler that returns false swallows the message whatever its type: a swallowed completion leaves
// its invocation pending.
void HubConnection::HandleRecord(std::string_view record) {
    std::string problem;
    auto message = HubProtocol::ReadMessage(record, &problem);
    if (!message) {
        ClassLog.Warning("Dropped a message: " + problem);
        return;
    }
    const uint64_t before = attempt;
    if (!RunMessageHandlers(*message) || attempt != before) return;
    switch (message->type) {
        case HubMessageType::Invocation: DeliverInvocation(*message); break;
        case HubMessageType::Completion: DeliverCompletion(*message); break;
        case HubMessageType::Close: HandleServerClose(*message); break;
        // Nothing to do, as OnSocketData has already moved lastReceive, which is what the server
        // timeout watches.
        case HubMessageType::Ping: break;
        case HubMessageType::StreamItem:
        case HubMessageType::StreamInvocation:
        case HubMessageType::CancelInvocation:
            ClassLog.Warning("Dropped a streaming message (type " +
                             std::to_string(static_cast<int>(message->type)) + ")");
            break;
    }
}

bool HubConnection::RunMessageHandlers(const HubMessage& message) {
    if (messageHandlers.empty()) return true;
    // Handlers may add or remove others while running, so the loop walks a copy. The copy shares
    // its entries, so one switched off by an earlier handler in the same round is still skipped.
    auto snapshot = messageHandlers;
    const uint64_t before = attempt;
    for (auto& entry : snapshot) {
        if (!entry->alive) continue;
        bool goOn = true;
        RunGuarded("HubConnection message handler", [&] { goOn = entry->fn(message); });
        if (!goOn || attempt != before) return false;
    }
    // Removed entries are only erased here, after the loop. An early return leaves them for a
    // later message, and the alive check keeps them from running.
    std::erase_if(messageHandlers, [](const auto& e) { return !e->alive; });
    return true;
}

// Calls the target's handlers in the order they were registered, on a snapshot as in
// RunMessageHandlers, and stops as soon as one of them ends the attempt.
void HubConnection::DeliverInvocation(const HubMessage& message) {
    auto it = handlers.find(message.target);
    if (it == handlers.end() || it->second.empty()) {
        ClassLog.Info("No handler for the server's call of '" + message.target + "'");
        return;
    }
    auto snapshot = it->second;
    const uint64_t before = attempt;
    for (auto& handler : snapshot) {
        if (!handler->alive) continue;
        RunGuarded("HubConnection invocation handler", [&] { handler->fn(message.arguments); });
        if (attempt != before) return;
    }
    // Looked up afresh because a handler may have called On and changed the map.
    auto again = handlers.find(message.target);
    if (again != handlers.end()) std::erase_if(again->second, [](const auto& h) { return !h->alive; });
}

void HubConnection::DeliverCompletion(const HubMessage& message) {
    auto it = pending.find(message.invocationId);
    if (it == pending.end()) {
        ClassLog.Warning("Dropped a completion for an unknown invocation " + message.invocationId);
        return;
    }
    Pending call = std::move(it->second);
    // Taken out before the callback runs, so the callback may invoke again or close the
    // connection, and FailPending cannot report the same call a second time.
    pending.erase(it);
    if (message.error) {
        if (call.onError) RunGuarded("HubConnection invocation error", [&] { call.onError(*message.error); });
    } else if (call.onResult) {
        // A completion without a result reaches the callback as an empty string.
        RunGuarded("HubConnection invocation result", [&] { call.onResult(message.result.value_or("")); });
    }
}

// Without allowReconnect the connection ends at once, with the error event if the server gave an
// error and the closed event otherwise. With it, the reconnect policy decides.
void HubConnection::HandleServerClose(const HubMessage& message) {
    std::optional<std::string> text;
    if (message.error) text = "Server returned an error on close: " + *message.error;
    if (message.allowReconnect) {
        // A close without an error stays an ordinary end when the policy does not reconnect.
        Lost(text.value_or("Server closed the connection."), text.has_value());
    } else {
        End(text);
    }
}

// A first connect is not retried: its failure ends the connection. During a reconnect the failure
// is counted and picks the next delay. With a policy of {0, 2, 10}, Lost waits 0 s, the first
// failure 2 s and the second 10 s; the third finds no entry and ends after 3 attempts.
void HubConnection::AttemptFailed(const std::string& reason) {
    auto self = shared_from_this();
    ClassLog.Info("Connect attempt failed: " + reason);
    if (!isReconnecting) {
        End(reason);
        return;
    }
    ++attempt;  // callbacks of the failed attempt are void from here on
    StopTransport();
    ++reconnectAttempts;
    auto delay = ReconnectDelay(reconnectAttempts);
    if (!delay) {
        End("Reconnection failed after " + std::to_string(reconnectAttempts) + " attempts: " + reason);
        return;
    }
    ScheduleReconnect(*delay);
}

// Pending invocations fail here rather than being sent again after a reconnect. The state is still
// Connected while their callbacks run, but the socket is gone, so Invoke refuses new calls.
void HubConnection::Lost(const std::string& reason, bool endsWithError) {
    auto self = shared_from_this();
    ClassLog.Info("Connection lost: " + reason);
    ++attempt;
    StopTransport();
    FailPending(DroppedText);
    if (state != HubConnectionState::Connected) return;  // a reply handler closed it meanwhile
    auto delay = ReconnectDelay(0);
    if (!delay) {
        End(endsWithError ? std::optional<std::string>(reason) : std::nullopt);
        return;
    }
    isReconnecting = true;
    reconnectAttempts = 0;
    state = HubConnectionState::Reconnecting;
    const uint64_t before = attempt;
    reconnecting.OnNext(reason);
    // A subscriber may have closed or aborted in the event, in which case no timer may be started.
    if (attempt != before || state != HubConnectionState::Reconnecting) return;
    ScheduleReconnect(*delay);
}

// No value means give up, so an empty policy turns reconnecting off.
std::optional<double> HubConnection::ReconnectDelay(size_t attemptsMade) const {
    if (attemptsMade >= policy.size()) return std::nullopt;
    return policy[attemptsMade];
}

void HubConnection::ScheduleReconnect(double delay) {
    // reconnectAttempts counts failures, so with none so far the log says attempt 1.
    ClassLog.Info("Reconnecting in " + Seconds(delay) + " s (attempt " +
                  std::to_string(reconnectAttempts + 1) + ")");
    reconnectTimer = loop.GetScheduler().After(
        delay, Guarded([](HubConnection& c) {
            if (c.state == HubConnectionState::Reconnecting) c.BeginAttempt();
        }),
        TimeKind::Real);
}

// Raises either the error event or the closed event, not both. The state is Closed before that, so
// a subscriber may call StartConnect from the event.
void HubConnection::End(const std::optional<std::string>& errorText) {
    auto self = shared_from_this();
    ++attempt;
    StopTransport();
    reconnectTimer.Dispose();
    closeStep.Dispose();
    isReconnecting = false;
    FailPending(DroppedText);
    state = HubConnectionState::Closed;
    if (errorText) {
        ClassLog.Info("Closed with an error: " + *errorText);
        error.OnNext(*errorText);
    } else {
        ClassLog.Info("Closed");
        closed.OnNext(Unit{});
    }
}

void HubConnection::StartClose() {
    if (state == HubConnectionState::Closed || state == HubConnectionState::CloseInitiated) return;
    auto self = shared_from_this();
    if (state == HubConnectionState::Authenticating && authenticator) {
        RunGuarded("HubConnection CancelAuthentication", [&] { authenticator->CancelAuthentication(); });
    }
    // Has to precede StopTransport, which closes the socket and clears handshakeDone.
    if (socket && handshakeDone) socket->Send(HubProtocol::CloseRecord());
    // Raised before closeStep is wrapped below, so that the delayed End belongs to the current
    // attempt. Invocations still pending fail in that End, not here.
    ++attempt;
    StopTransport();
    reconnectTimer.Dispose();
    isReconnecting = false;
    state = HubConnectionState::CloseInitiated;
    // The end arrives from the next frame, so a close asked for inside an event or a reply never raises
    // events from within that call.
    closeStep = loop.GetScheduler().NextFrame(Guarded([](HubConnection& c) { c.End(std::nullopt); }));
}

// Ends at once and silently: no close record, no event, and pending invocations are discarded
// without their callbacks. It also cancels an End that StartClose had put off to the next frame.
void HubConnection::Abort() {
    if (state == HubConnectionState::Initial || state == HubConnectionState::Closed) return;
    auto self = shared_from_this();
    if (state == HubConnectionState::Authenticating && authenticator) {
        RunGuarded("HubConnection CancelAuthentication", [&] { authenticator->CancelAuthentication(); });
    }
    ClassLog.Info("Aborted");
    ++attempt;
    StopTransport();
    reconnectTimer.Dispose();
    closeStep.Dispose();
    isReconnecting = false;
    pending.clear();
    state = HubConnectionState::Closed;
}

// Tears down the current try but leaves state, attempt, reconnectTimer and closeStep to the
// callers, which raise attempt first. Repeated calls do no harm, since each handle is cleared as
// it is released.
void HubConnection::StopTransport() {
    attemptRunning = false;
    connectTimer.Dispose();
    pingTimer.Dispose();
    timeoutTimer.Dispose();
    if (negotiateRequest) {
        http.Cancel(*negotiateRequest);
        negotiateRequest.reset();
    }
    if (socket) {
        // Moved out first, so socket is already null if Close leads back into this object.
        auto closing = std::move(socket);
        closing->Close();
    }
    reader.Clear();
    handshakeDone = false;
    inBinaryMessage = false;
}

// Starts from the beginning each round, because a callback may change the map, for example by
// aborting. Both callers have stopped the transport, so Invoke cannot add entries and the loop
// ends.
void HubConnection::FailPending(const std::string& text) {
    while (!pending.empty()) {
        auto it = pending.begin();
        Pending call = std::move(it->second);
        pending.erase(it);
        if (call.onError) RunGuarded("HubConnection invocation error", [&] { call.onError(text); });
    }
}

// A refused call reports through onError before this returns; an accepted one is answered later by
// DeliverCompletion or FailPending.
void HubConnection::Invoke(const std::string& method, const std::string& argumentJson, ResultCallback onResult,
                           ErrorCallback onError) {
    if (state != HubConnectionState::Connected || !socket) {
        if (onError) onError(NotConnectedError(method, state));
        return;
    }
    const std::string id = std::to_string(nextInvocationId++);
    auto record = HubProtocol::WriteInvocation(id, method, argumentJson);
    if (!record) {
        if (onError) onError("The argument of '" + method + "' is not valid JSON.");
        return;
    }
    // Stored before sending, so the completion finds its entry however soon it arrives.
    pending[id] = Pending{std::move(onResult), std::move(onError)};
    Send(std::move(*record));
}

Subscription HubConnection::On(const std::string& method, InvocationHandler handler) {
    auto entry = std::make_shared<Handler>(Handler{std::move(handler), true});
    handlers[method].push_back(entry);
    std::weak_ptr<Handler> weak = entry;
    // Only marks the handler as off; DeliverInvocation erases it later. The weak pointer lets the
    // subscription outlive the connection.
    return Subscription([weak] {
        if (auto e = weak.lock()) e->alive = false;
    });
}

// Handlers added here see each readable message before its normal delivery, in order of
// registration, and can stop it by returning false.
Subscription HubConnection::AddMessageHandler(MessageHandler handler) {
    auto entry = std::make_shared<MessageEntry>(MessageEntry{std::move(handler), true});
    messageHandlers.push_back(entry);
    std::weak_ptr<MessageEntry> weak = entry;
    return Subscription([weak] {
        if (auto e = weak.lock()) e->alive = false;
    });
}

void HubConnection::Send(std::string record) {
    if (!socket) return;
    // Any record sent pushes the next ping back, since ArmPingTimer counts from here.
    lastSend = Now();
    socket->Send(std::move(record));
}

void HubConnection::SetPingInterval(double seconds) {
    pingInterval = seconds;
    if (state == HubConnectionState::Connected && handshakeDone) ArmPingTimer();
}

// Applies at once when connected, counting from the last receive: after 50 s of silence a new
// limit of 30 s is already due, and the loss is reported by the timer, not inside this call.
void HubConnection::SetServerTimeout(double seconds) {
    serverTimeout = seconds;
    if (state == HubConnectionState::Connected && handshakeDone) ArmServerTimeoutTimer();
}

void HubConnection::SetConnectTimeout(double seconds) {
    connectTimeout = seconds;
    if (attemptRunning) ArmConnectTimer();
}

void HubConnection::ArmConnectTimer() {
    connectTimer.Dispose();
    if (connectTimeout <= 0) return;
    // Counts from the start of the attempt, so changing the limit does not restart it: 8 s in, a
    // limit of 20 leaves 12 s and a limit of 5 leaves 0.
    const double due = std::max(0.0, attemptStart + connectTimeout - Now());
    connectTimer = loop.GetScheduler().After(
        due,
        Guarded([](HubConnection& c) {
            if (!c.handshakeDone) {
                c.AttemptFailed("Timeout: no connection within " + Seconds(c.connectTimeout) + " s.");
            }
        }),
        TimeKind::Real);
}

// Both keep-alive timers wait for a deadline measured from the last send or receive; when one fires early
// (traffic moved the deadline) it waits again for the rest, so traffic costs no timer work.
void HubConnection::ArmPingTimer() {
    pingTimer.Dispose();
    if (pingInterval <= 0) return;
    const double due = std::max(0.0, lastSend + pingInterval - Now());
    pingTimer = loop.GetScheduler().After(
        due,
        Guarded([](HubConnection& c) {
            if (c.state != HubConnectionState::Connected) return;
            // With an interval of 15, a send at 100 sets the timer for 115; if another went out at
            // 110, only 5 s have passed, so it waits until 125. The small tolerance keeps
            // floating-point rounding from missing a deadline that has been reached.
            if (c.Now() - c.lastSend >= c.pingInterval - 1e-6) c.Send(HubProtocol::PingRecord());
            c.ArmPingTimer();
        }),
        TimeKind::Real);
}

void HubConnection::ArmServerTimeoutTimer() {
    timeoutTimer.Dispose();
    if (serverTimeout <= 0) return;
    const double due = std::max(0.0, lastReceive + serverTimeout - Now());
    timeoutTimer = loop.GetScheduler().After(
        due,
        Guarded([](HubConnection& c) {
            if (c.state != HubConnectionState::Connected) return;
            if (c.Now() - c.lastReceive >= c.serverTimeout - 1e-6) {
                // Silence is treated like a dropped socket, so the reconnect policy applies.
                c.Lost("Server timeout elapsed without receiving a message from the server.");
            } else {
                c.ArmServerTimeoutTimer();
            }
        }),
        TimeKind::Real);
}

}  // namespace Engine
