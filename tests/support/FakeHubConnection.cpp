/*
 * Plays a hub connection with no network behind it. The code under test calls the interface
 * methods, which record what was asked and move a state; the test calls the Raise, Push and Reply
 * methods, which run the stored callbacks before returning. Invocations are kept in call order and
 * never removed, so an index stays valid and its decimal text serves as the id in completions.
 * Message handlers see incoming traffic before method handlers or recorded invocations do.
 */
#include "tests/support/FakeHubConnection.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/MainLoop.h"
#include "engine/json/Json.h"

namespace TestSupport {

using Engine::HubConnectionState;

FakeHubConnection::FakeHubConnection(std::string address) : address(std::move(address)) {}

// The call is counted even when it is ignored: only Initial and Closed move on to Authenticating,
// and Connected comes only when the test asks for it.
void FakeHubConnection::StartConnect() {
    ++startConnectCalls;
    if (state == HubConnectionState::Initial || state == HubConnectionState::Closed) {
        state = HubConnectionState::Authenticating;
        Touch();
    }
}

// Pending invocations stay unanswered and no event fires until the test calls RaiseClosed.
void FakeHubConnection::StartClose() {
    ++startCloseCalls;
    if (state != HubConnectionState::Closed) state = HubConnectionState::CloseInitiated;
}

void FakeHubConnection::Invoke(const std::string& method, const std::string& argumentJson, ResultCallback onResult,
                               ErrorCallback onError) {
    // An invocation made while not connected fails before Invoke returns and leaves no record, so
    // FindPending will not find it.
    if (state != HubConnectionState::Connected) {
        if (onError) onError(NotConnectedError(method, state));
        return;
    }
    invocations.push_back(Invocation{method, argumentJson, std::move(onResult), std::move(onError), false});
}

Engine::Subscription FakeHubConnection::On(const std::string& method, InvocationHandler handler) {
    auto entry = std::make_shared<Handler>(Handler{method, std::move(handler), true});
    handlers.push_back(entry);
    // The weak pointer lets the subscription outlive the connection. Ending it only clears the
    // flag and leaves the entry in the vector, so delivery can skip it.
    std::weak_ptr<Handler> weak = entry;
    return Engine::Subscription([weak] {
        if (auto e = weak.lock()) e->alive = false;
    });
}

Engine::Subscription FakeHubConnection::AddMessageHandler(MessageHandler handler) {
    auto entry = std::make_shared<MessageEntry>(MessageEntry{std::move(handler), true});
    messageHandlers.push_back(entry);
    std::weak_ptr<MessageEntry> weak = entry;
    return Engine::Subscription([weak] {
        if (auto e = weak.lock()) e->alive = false;
    });
}

std::optional<size_t> FakeHubConnection::FindPending(const std::string& method) const {
    for (size_t i = 0; i < invocations.size(); ++i) {
        if (!invocations[i].answered && invocations[i].method == method) return i;
    }
    return std::nullopt;
}

Engine::HttpRequest FakeHubConnection::PrepareRequest(Engine::HttpRequest request) const {
    if (authenticator) authenticator->PrepareRequest(request);
    return request;
}

std::string FakeHubConnection::PrepareUri(const std::string& uri) const {
    return authenticator ? authenticator->PrepareUri(uri) : uri;
}

void FakeHubConnection::RaiseConnected() {
    // State and time are set before the event, so a subscriber can call Invoke from its handler
    // and have it recorded.
    state = HubConnectionState::Connected;
    Touch();
    connected.OnNext(Engine::Unit{});
}

void FakeHubConnection::RaiseClosed() {
    // The error callbacks run before the state changes, so State() still gives them the earlier
    // value.
    FailPending("Invocation canceled due to the underlying connection being closed.");
    state = HubConnectionState::Closed;
    closed.OnNext(Engine::Unit{});
}

void FakeHubConnection::RaiseError(const std::string& text) {
    FailPending("Invocation canceled due to the underlying connection being closed.");
    state = HubConnectionState::Closed;
    error.OnNext(text);
}

void FakeHubConnection::RaiseReconnecting(const std::string& reason) {
    FailPending("Invocation canceled due to the underlying connection being closed.");
    state = HubConnectionState::Reconnecting;
    reconnecting.OnNext(reason);
}

void FakeHubConnection::RaiseReconnected() {
    state = HubConnectionState::Connected;
    Touch();
    reconnected.OnNext(Engine::Unit{});
}

void FakeHubConnection::RaiseRedirected(const std::string& to) {
    // Pending invocations stay unanswered here, and address keeps its value, so a second redirect
    // reports the same origin.
    Engine::HubRedirect redirect{address, to};
    state = HubConnectionState::Redirected;
    ++redirectCount;
    redirected.OnNext(redirect);
}

bool FakeHubConnection::RunMessageHandlers(const Engine::HubMessage& message) {
    // Iterating over a copy keeps the loop valid when a handler subscribes another, which then
    // first sees the next message. The alive check still skips a handler unsubscribed during this
    // delivery.
    auto snapshot = messageHandlers;
    for (auto& entry : snapshot) {
        if (!entry->alive) continue;
        bool goOn = true;
        Engine::RunGuarded("FakeHubConnection message handler", [&] { goOn = entry->fn(message); });
        if (!goOn) return false;
    }
    return true;
}

void FakeHubConnection::PushInvocation(const std::string& method, const std::string& argumentsJson) {
    Engine::HubMessage message;
    message.type = Engine::HubMessageType::Invocation;
    message.target = method;
    message.arguments = argumentsJson;
    message.firstArgument = FirstArgumentOf(argumentsJson);
    Touch();
    if (!RunMessageHandlers(message)) return;
    auto snapshot = handlers;
    for (auto& entry : snapshot) {
        if (!entry->alive || entry->method != method) continue;
        Engine::RunGuarded("FakeHubConnection invocation handler", [&] { entry->fn(argumentsJson); });
    }
}

void FakeHubConnection::PushMessage(const Engine::HubMessage& message) {
    Touch();
    if (!RunMessageHandlers(message)) return;
    if (message.type == Engine::HubMessageType::Completion) {
        // The id is compared with the index as text: id "2" answers invocations[2]. An unknown or
        // already answered id is ignored, whereas calling Reply directly would throw.
        for (size_t i = 0; i < invocations.size(); ++i) {
            if (std::to_string(i) == message.invocationId && !invocations[i].answered) {
                if (message.error) {
                    ReplyError(i, *message.error);
                } else {
                    Reply(i, message.result.value_or(""));
                }
            }
        }
    } else if (message.type == Engine::HubMessageType::Invocation) {
        auto snapshot = handlers;
        for (auto& entry : snapshot) {
            if (!entry->alive || entry->method != message.target) continue;
            Engine::RunGuarded("FakeHubConnection invocation handler", [&] { entry->fn(message.arguments); });
        }
    }
}

void FakeHubConnection::Reply(size_t index, const std::string& result) {
    auto& call = invocations.at(index);
    if (call.answered) throw std::logic_error("invocation already answered");
    // Marked before the callback runs, so a callback that closes the connection does not get this
    // same invocation failed as well.
    call.answered = true;
    auto onResult = call.onResult;  // the vector may grow while the callback runs
    if (onResult) onResult(result);
}

void FakeHubConnection::ReplyError(size_t index, const std::string& text) {
    auto& call = invocations.at(index);
    if (call.answered) throw std::logic_error("invocation already answered");
    call.answered = true;
    auto onError = call.onError;
    if (onError) onError(text);
}

void FakeHubConnection::FailPending(const std::string& text) {
    // The size is read again on each pass, so an invocation that an error callback adds while the
    // state is still Connected is failed too.
    for (size_t i = 0; i < invocations.size(); ++i) {
        if (!invocations[i].answered) ReplyError(i, text);
    }
}

void FakeHubConnection::Touch() {
    if (auto* loop = Engine::MainLoop::CurrentOrNull()) lastMessageTime = loop->Clock().LocalNow();
}

// Strings lose their quotes and other values stay JSON text: ["a",2] gives a, and [5] gives 5.
// Text that does not parse, a non-array, an empty array or a leading null gives nullopt.
std::optional<std::string> FakeHubConnection::FirstArgumentOf(const std::string& argumentsJson) {
    auto parsed = Engine::Json::Parse(argumentsJson);
    if (!parsed || !parsed->is_array() || parsed->empty()) return std::nullopt;
    const auto& first = (*parsed)[0];
    if (first.is_null()) return std::nullopt;
    if (first.is_string()) return first.get<std::string>();
    return first.dump();
}

std::shared_ptr<Engine::IHubConnection> FakeHubConnectionFactory::Create(const std::string& address) {
    auto connection = std::make_shared<FakeHubConnection>(address);
    // Stored before the hook runs, so Last() already returns this connection inside onCreate.
    created.push_back(connection);
    if (onCreate) onCreate(*connection);
    return connection;
}

}  // namespace TestSupport
