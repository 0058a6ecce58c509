/*
 * Runs a gateway's hub connection and turns its events into the gateway's own signals. Connect
 * builds the address, creates and configures a connection, subscribes to it through Attach and
 * only then starts it, while a check on every frame watches for silence. Incoming invocations go
 * through HandleMessage to OnMessage; an error either leads to a reboot or closes the connection.
 * A replaced connection stays in the attached list until it has closed, so its late events are
 * still heard. SetupBase has to run before Connect.
 */
#include "server/gateway/BaseServiceGateway.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <exception>

#include "engine/core/MainLoop.h"
#include "engine/core/Redaction.h"
#include "engine/json/Json.h"
#include "engine/net/HubMessage.h"
#include "engine/net/HubUrl.h"
#include "engine/net/IHubConnectionFactory.h"
#include "server/gateway/ApiCaller.h"
#include "server/gateway/RedirectAuthenticator.h"
#include "server/interactor/IRecoverLobbyOrGameState.h"

namespace Korvane::Gateway {
namespace {

// These texts are searched for, case-sensitively, inside error texts and message payloads, so they
// must match the server's wording exactly.
constexpr const char* InvalidGameStateText = "The game is not in valid state.";
constexpr const char* ServerClosedText = "Application server closed the connection";
constexpr const char* UnauthorizedText = "401-Unauthorized";
constexpr const char* PromoPageText = "Update Promo Page Data";

// Warnings, errors and the slow-connection lines are written without the hub's tag: the tag marks the routine
// traffic of one hub, while these lines name the hub in their text where it matters and are searched for as they are.
constexpr Engine::TaggedLog HubStateLog{""};

std::string Capitalized(std::string text) {
    // The cast to unsigned char is needed because std::toupper is undefined for negative char
    // values.
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

std::string Seconds(double value) { return Engine::Json::NumberText(value); }

}  // namespace

// The parameter serviceName has been moved from by the time hubName is built, hence
// this->serviceName; "lobby" gives "Lobby Hub". Members are initialised in the order of their
// declaration, so serviceName must be declared before hubName, and hubName before hubLog.
BaseServiceGateway::BaseServiceGateway(std::string serviceName, std::string serviceHub)
    : serviceName(std::move(serviceName)),
      serviceHub(std::move(serviceHub)),
      hubName(Capitalized(this->serviceName).append(" Hub")),
      hubLog(hubName) {}

BaseServiceGateway::~BaseServiceGateway() {
    // Quietly: the connections go with the gateway and nobody is left to hear their events.
    life.End();
    slowConnectionCheck.Dispose();
    disposables.Dispose();
    // The connections are shared and could outlive the gateway, so the handlers, which capture
    // this, are removed before the pointers are released.
    for (auto& entry : attached) {
        for (auto& s : entry.subscriptions) s.Dispose();
    }
    attached.clear();
    hub.reset();
}

void BaseServiceGateway::InjectBase(Engine::Resolver& resolve) {
    // The main loop is the one current at this moment, and it is kept for the later checks.
    SetupBase(resolve.Get<Interactor::IRecoverLobbyOrGameState>(), resolve.Get<ApiCaller>(),
              resolve.Get<Engine::IHubConnectionFactory>(), Engine::MainLoop::Current());
}

void BaseServiceGateway::SetupBase(Interactor::IRecoverLobbyOrGameState& recover, ApiCaller& api,
                                   Engine::IHubConnectionFactory& factory, Engine::MainLoop& mainLoop) {
    recoverLobbyOrGameState = &recover;
    apiCaller = &api;
    connections = &factory;
    loop = &mainLoop;
}

void BaseServiceGateway::LogInfo(const std::string& text) const { hubLog.Info(text); }

HubConnectionState BaseServiceGateway::ConnectionState() const {
    // Having no connection yet reads as Closed.
    return hub ? hub->State() : HubConnectionState::Closed;
}

bool BaseServiceGateway::IsConnected() const {
    if (!hub) return false;
    const auto state = hub->State();
    // True as well for states before Connected, such as Authenticating; Connect therefore tests
    // for Connected itself.
    return state != HubConnectionState::CloseInitiated && state != HubConnectionState::Closed;
}

// Used for new connections and for the silence check alike, so a connection opened during the
// simulation gets the short timeout too.
double BaseServiceGateway::EffectivePingTimeout() const {
    return isSimulatingNoConnection ? shortTimeoutToSimulateDisconnection : pingTimeOut;
}

// A hub that is already Connected only raises onAlreadyConnected; in any other state it is
// replaced by a new connection. The failures below are logged and end the call without a signal to
// subscribers.
void BaseServiceGateway::Connect(const std::optional<std::string>& gameId, bool hasToForceCloseFirst) {
    if (hasToForceCloseFirst && hub) hub->StartClose();
    if (hub && hub->State() == HubConnectionState::Connected) {
        LogInfo("Trying to connect to Hub but is already connected.");
        onAlreadyConnected.OnNext();
        return;
    }
    if (!apiCaller || !connections || !loop) {
        HubStateLog.Error("Cannot connect to hub " + serviceName + " before the gateway was set up");
        return;
    }
    QueryParameters parameters;
    // No gameId leaves the parameter out, while an empty one is still passed on as an empty value.
    if (gameId) parameters.emplace_back("gameId", *gameId);
    std::string address;
    try {
        // Throws for an empty service name or for a server type without a domain; caught here so
        // that a bad setup does not reach the caller as an exception.
        address = apiCaller->GetUriByMicroServiceHub(serviceName, serviceHub, parameters);
    } catch (const std::exception& e) {
        HubStateLog.Error("Cannot build the address of hub " + serviceName + ": " + e.what());
        return;
    }
    // The connection being replaced is still the current hub at this point, so its entry survives
    // this call and can be dropped by a later Connect at the earliest.
    ForgetEndedConnections();
    auto connection = connections->Create(address);
    if (!connection) {
        HubStateLog.Error("Cannot create a connection to hub " + serviceName);
        return;
    }
    // Set before the start, so handlers that run while connecting already see the new connection
    // as the current one.
    hub = connection;
    connection->SetPingInterval(pingInterval);
    connection->SetServerTimeout(EffectivePingTimeout());
    connection->SetConnectTimeout(connectionTimeout);
    // The player's token is read at every request, so a late reconnection uses the one valid then.
    auto credentials = [w = life.Watch(), api = apiCaller]() { return w.Alive() ? api->AccessToken() : std::string(); };
    // The authenticator belongs to the connection, so it gets only a weak pointer back; a shared
    // one would form a cycle and keep both alive.
    connection->SetAuthenticator(std::make_shared<RedirectAuthenticator>(
        std::move(credentials), std::weak_ptr<const Engine::IHubConnection>(connection), address));
    // Delays before the next attempt by attempts already made: 0 s, 1 s, 1 s, 2 s, then give up.
    connection->SetReconnectPolicy({0.0, 1.0, 1.0, 2.0, std::nullopt});
    // Subscribing comes before StartConnect, so that no early event is missed.
    Attach(connection);
    LogInfo("Starting connection. pingTimeOut: " + Seconds(pingTimeOut) + " pingInterval:" + Seconds(pingInterval));
    connection->StartConnect();
    // One check watches the current connection: a reconnection replaces it instead of adding another.
    slowConnectionCheck.Dispose();
    slowConnectionCheck = loop->GetScheduler().EveryFrame(life.Guard([this] { CheckSlowConnection(); }), nullptr);
}

void BaseServiceGateway::Attach(const std::shared_ptr<Engine::IHubConnection>& connection) {
    Attached entry;
    entry.connection = connection;
    // A raw pointer, because a shared one inside the connection's own handler would keep the
    // connection alive for good. The redirect handler needs it to act on the very connection that
    // was redirected.
    Engine::IHubConnection* raw = connection.get();
    entry.subscriptions.push_back(connection->OnConnected().Subscribe(life.Guard([this](const Engine::Unit&) { HandleConnected(); })));
    entry.subscriptions.push_back(
        connection->OnError().Subscribe(life.Guard([this](const std::string& text) { HandleError(text); })));
    entry.subscriptions.push_back(connection->OnClosed().Subscribe(life.Guard([this](const Engine::Unit&) { HandleClosed(); })));
    // This handler has to return a value, so it checks the lifetime itself and answers true once
    // the gateway is gone.
    entry.subscriptions.push_back(connection->AddMessageHandler(
        [w = life.Watch(), this](const Engine::HubMessage& message) { return !w.Alive() || HandleMessage(message); }));
    entry.subscriptions.push_back(connection->OnRedirected().Subscribe(life.Guard(
        [this, raw](const Engine::HubRedirect& redirect) { HandleRedirected(*raw, redirect.to); })));
    entry.subscriptions.push_back(connection->OnReconnected().Subscribe(life.Guard([this](const Engine::Unit&) {
        LogInfo("Reconnected");
        onReconnected.OnNext();
    })));
    entry.subscriptions.push_back(connection->OnReconnecting().Subscribe(life.Guard([this](const std::string&) {
        LogInfo("Reconnecting...");
        onReconnecting.OnNext();
    })));
    // The entry also holds the connection, which keeps it alive after hub has moved on to a newer
    // one.
    attached.push_back(std::move(entry));
}

void BaseServiceGateway::ForgetEndedConnections() {
    std::erase_if(attached, [this](Attached& entry) {
        // An older connection that is still closing is kept with its subscriptions, so its closed
        // event still reaches HandleClosed.
        if (entry.connection == hub || entry.connection->State() != HubConnectionState::Closed) return false;
        for (auto& s : entry.subscriptions) s.Dispose();
        return true;
    });
}

void BaseServiceGateway::CheckSlowConnection() {
    if (!hub) return;
    // Compares by position in the enum: the states from Authenticating to Connected are watched,
    // so reordering HubConnectionState would change what is checked.
    const int state = static_cast<int>(hub->State());
    if (state < static_cast<int>(HubConnectionState::Authenticating) ||
        state > static_cast<int>(HubConnectionState::Connected)) {
        return;
    }
    const double silence = std::chrono::duration<double>(loop->Clock().LocalNow() - hub->LastMessageTime()).count();
    // Warns slowConnectionTime seconds before the timeout: with a timeout of 20 and a
    // slowConnectionTime of 5, at 15 seconds of silence. The flag limits this to one signal per
    // slow spell, although the check runs on every frame.
    if (silence >= EffectivePingTimeout() - slowConnectionTime && !hasSlowConnectionSent) {
        HubStateLog.Info("onSlowConnectionDetected");
        hasSlowConnectionSent = true;
        onSlowConnectionDetected.OnNext();
    }
}

void BaseServiceGateway::HandleConnected() {
    // A slow spell ends here, when a connection is established, and the restored signal goes out
    // before the connected one.
    if (hasSlowConnectionSent) {
        HubStateLog.Info("onSlowConnectionRestored");
        hasSlowConnectionSent = false;
        onSlowConnectionRestored.OnNext();
    }
    LogInfo("Connected");
    connected.OnNext(0);
}

void BaseServiceGateway::HandleClosed() {
    LogInfo("Closed");
    disconnected.OnNext(0);
}

// An invalid game state is handed to the recovery alone: errorReceived is not raised and the
// connection is not closed here. Other errors are signalled first and then close the connection.
void BaseServiceGateway::HandleError(const std::string& text) {
    LogInfo("OnError: " + text);
    if (Contains(text, InvalidGameStateText)) {
        HubStateLog.Error("The game is not in valid state. It will close the connection and reboot");
        if (recoverLobbyOrGameState) recoverLobbyOrGameState->ResetAndReboot();
        return;
    }
    HubStateLog.Error("State: " + std::string(HubConnectionStateName(ConnectionState())) + ", Error: " + text);
    errorReceived.OnNext(text);
    HubStateLog.Warning("It will close connection with hub " + serviceName +
                        " as an error was received, and server will not send any further message after this, even "
                        "if it still connected.");
    CloseConnection();
    // Raises disconnected at once instead of waiting for the connection's own closed event. When
    // the server closed the connection, this is skipped and the signal is left to OnClosed.
    if (!Contains(text, ServerClosedText)) HandleClosed();
    if (Contains(text, UnauthorizedText)) HubStateLog.Warning("Hub returned Unauthorized.");
}

void BaseServiceGateway::HandleRedirected(Engine::IHubConnection& connection, const std::string& to) {
    // A negotiation may only lead on to a TLS address; anything else ends the connection before a byte goes there.
    auto target = Engine::HubUrl::Parse(to);
    // An address that cannot be parsed is refused like an insecure one.
    if (target && target->IsSecure()) return;
    HubStateLog.Error("Hub " + serviceName + " refused a redirect to an address that is not https or wss: " +
                      Engine::Redaction::MaskAddress(to));
    // Closes the connection that was redirected, which may be an older one and not the current
    // hub.
    connection.StartClose();
}

// Answers true whether the message was handled or dropped. Only the first argument is passed on,
// and an invocation without one is dropped.
bool BaseServiceGateway::HandleMessage(const Engine::HubMessage& message) {
    if (message.type != Engine::HubMessageType::Invocation) return true;
    if (shouldIgnoreAllMessages) return true;
    if (!message.firstArgument) return true;
    const std::string& data = *message.firstArgument;
    // Looks at the payload and not at the target, and comes before the log line, so these messages
    // are neither logged nor passed on.
    if (data.find(PromoPageText) != std::string::npos) return true;
    LogInfo(message.target + ": " + data);
    OnMessage(message.target, data);
    return true;
}

void BaseServiceGateway::OnMessage(const std::string&, const std::string&) {}

void BaseServiceGateway::CloseConnection() {
    LogInfo("Closing connection");
    // Only starts the closing: hub and its subscriptions stay, so ConnectionState keeps reporting
    // and the closed event can still arrive.
    if (hub) hub->StartClose();
}

// Unlike the destructor it leaves life and the connection's subscriptions in place, so
// HandleClosed can still run after the close.
void BaseServiceGateway::Dispose() {
    slowConnectionCheck.Dispose();
    disposables.Dispose();
    CloseConnection();
}

void BaseServiceGateway::StartIgnoringReceivedMessages() {
    LogInfo("Ignoring messages until reboot.");
    // Messages are dropped from here on, but connection events such as errors and closing are
    // still handled.
    shouldIgnoreAllMessages = true;
}

void BaseServiceGateway::StartSimulateLostConnection() {
    // Without a connection nothing is simulated and the flag stays unset.
    if (!hub) return;
    hub->SetConnectTimeout(shortTimeoutToSimulateDisconnection);
    hub->SetServerTimeout(shortTimeoutToSimulateDisconnection);
    isSimulatingNoConnection = true;
}

void BaseServiceGateway::StopSimulateLostConnection() {
    // Acts only after a simulation was started, and puts the normal timeouts back on the current
    // hub, even if that one was created in the meantime.
    if (!hub || !isSimulatingNoConnection) return;
    hub->SetConnectTimeout(connectionTimeout);
    hub->SetServerTimeout(pingTimeOut);
    isSimulatingNoConnection = false;
}

}  // namespace Korvane::Gateway
