#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resolver.h"
#include "engine/core/Subject.h"
#include "engine/core/Subscription.h"
#include "engine/core/TaggedLog.h"
#include "engine/core/Unit.h"
#include "engine/net/IHubConnection.h"
#include "server/entity/HubConnectionState.h"

namespace Engine {
class IHubConnectionFactory;
class MainLoop;
struct HubMessage;
}  // namespace Engine
namespace Korvane::Interactor {
class IRecoverLobbyOrGameState;
}

namespace Korvane::Gateway {

class ApiCaller;

// The common base of the two hub gateways: builds the hub address from the settings, opens connections with the
// app's options (ping every 4 s, 15 s of server silence, 10 s to connect, four reconnection attempts after a
// loss), authenticates them, turns the hub client's events into the gateway's signals, watches for a slow
// connection, tells the hub errors apart and passes every server invocation to the subclass.
//
// A new Connect replaces the current connection object without closing or detaching the previous one: events of
// every object it made still raise the gateway's signals, while the per-frame checks look at the current one.
class BaseServiceGateway : public Engine::Disposable {
public:
    static constexpr double connectionTimeout = 10;
    static constexpr double pingTimeOut = 15;
    static constexpr double pingInterval = 4;
    static constexpr double slowConnectionTime = 3;
    static constexpr double shortTimeoutToSimulateDisconnection = 0.002;

    BaseServiceGateway(std::string serviceName, std::string serviceHub);
    ~BaseServiceGateway() override;
    BaseServiceGateway(const BaseServiceGateway&) = delete;
    BaseServiceGateway& operator=(const BaseServiceGateway&) = delete;

    void InjectBase(Engine::Resolver& resolve);
    void SetupBase(Interactor::IRecoverLobbyOrGameState& recoverLobbyOrGameState, ApiCaller& apiCaller,
                   Engine::IHubConnectionFactory& connections, Engine::MainLoop& loop);

    // Opens a new connection, unless the current one is Connected (then only OnAlreadyConnected). With
    // `hasToForceCloseFirst`, the current connection is closed first.
    void Connect(const std::optional<std::string>& gameId, bool hasToForceCloseFirst);
    void CloseConnection();
    // Releases the per-frame checks and the subclass's subscriptions, then closes the connection. A later Connect
    // works as before.
    void Dispose() override;
    // From now on every server invocation is dropped; only a rebuilt gateway hears them again.
    void StartIgnoringReceivedMessages();

    const Engine::Observable<uint32_t>& OnConnected() const { return connected; }
    const Engine::Observable<uint32_t>& OnDisconnected() const { return disconnected; }
    const Engine::Observable<std::string>& OnErrorReceived() const { return errorReceived; }
    const Engine::Observable<Engine::Unit>& OnSlowConnectionDetected() const { return onSlowConnectionDetected; }
    const Engine::Observable<Engine::Unit>& OnSlowConnectionRestored() const { return onSlowConnectionRestored; }
    const Engine::Observable<Engine::Unit>& OnReconnected() const { return onReconnected; }
    const Engine::Observable<Engine::Unit>& OnReconnecting() const { return onReconnecting; }
    const Engine::Observable<Engine::Unit>& OnAlreadyConnected() const { return onAlreadyConnected; }

    // The current connection object (none before the first Connect); invocations go through it.
    Engine::IHubConnection* Hub() const { return hub.get(); }
    // Closed when there is no connection object.
    HubConnectionState ConnectionState() const;
    // A connection object exists and is neither closing nor closed (so also while connecting or reconnecting).
    bool IsConnected() const;
    // Developer aid: a dead connection, by timeouts of 2 ms.
    void StartSimulateLostConnection();
    void StopSimulateLostConnection();

    const std::string& ServiceName() const { return serviceName; }
    bool IsIgnoringAllMessages() const { return shouldIgnoreAllMessages; }

protected:
    // A server invocation that passed the intake: its method and its first argument as text.
    virtual void OnMessage(const std::string& name, const std::string& data);
    // Informational lines carry "[" + the service name with its first letter in upper case + " Hub] ".
    void LogInfo(const std::string& text) const;

    Engine::CompositeDisposable disposables;
    Engine::MainLoop* loop = nullptr;

private:
    struct Attached {
        std::shared_ptr<Engine::IHubConnection> connection;
        std::vector<Engine::Subscription> subscriptions;
    };

    void Attach(const std::shared_ptr<Engine::IHubConnection>& connection);
    void HandleConnected();
    void HandleError(const std::string& text);
    void HandleClosed();
    void HandleRedirected(Engine::IHubConnection& connection, const std::string& to);
    bool HandleMessage(const Engine::HubMessage& message);
    void CheckSlowConnection();
    double EffectivePingTimeout() const;
    void ForgetEndedConnections();

    std::string serviceName;
    std::string serviceHub;
    std::string hubName;
    // Views hubName, declared after it; the gateway is neither copied nor moved.
    Engine::TaggedLog hubLog;
    Interactor::IRecoverLobbyOrGameState* recoverLobbyOrGameState = nullptr;
    ApiCaller* apiCaller = nullptr;
    Engine::IHubConnectionFactory* connections = nullptr;

    std::shared_ptr<Engine::IHubConnection> hub;
    // The per-frame slow-connection check of the current connection.
    Engine::Subscription slowConnectionCheck;
    // Every connection object made and not yet ended, with the gateway's handlers on it.
    std::vector<Attached> attached;

    Engine::Subject<uint32_t> connected;
    Engine::Subject<uint32_t> disconnected;
    Engine::Subject<std::string> errorReceived;
    Engine::Subject<Engine::Unit> onSlowConnectionDetected;
    Engine::Subject<Engine::Unit> onSlowConnectionRestored;
    Engine::Subject<Engine::Unit> onReconnected;
    Engine::Subject<Engine::Unit> onReconnecting;
    Engine::Subject<Engine::Unit> onAlreadyConnected;

    bool isSimulatingNoConnection = false;
    bool hasSlowConnectionSent = false;
    bool shouldIgnoreAllMessages = false;
    Engine::Lifetime life;
};

}  // namespace Korvane::Gateway
