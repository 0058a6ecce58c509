/*
 * Declares the notification side of the hub connections, joining the shared connection code of
 * BaseServiceGateway with the interface other classes depend on. Much of the class only forwards
 * interface calls to the base. Its own part is the contest filter and the four signals raised from
 * OnMessage. Inject or Setup comes first, then Initialize, and a login then leads to Connect.
 */
#pragma once
#include <optional>
#include <string>

#include "engine/core/Initializable.h"
#include "engine/core/Resolver.h"
#include "engine/core/Subject.h"
#include "engine/json/Guid.h"
#include "server/gateway/BaseServiceGateway.h"
#include "server/gateway/INotificationServiceGateway.h"

namespace Korvane::Interactor {
class DetectApplicationEvents;
class LoginUser;
}  // namespace Korvane::Interactor
namespace Korvane::Interactor::Tracking {
class IReportEvent;
}

namespace Korvane::Gateway::Communication::MicroServices {

// The notification hub (service and hub "notification"): connected after every sign-in; turns
// "OnNotificationReceived" into the lobby-opened, contest-starting, contest-started and prize signals.
class NotificationServiceGateway final : public BaseServiceGateway,
                                         public Interactor::Communication::MicroServices::INotificationServiceGateway,
                                         public Engine::Initializable {
public:
    // Compared exactly, including case, with the name of each incoming hub message.
    static constexpr const char* NotificationMethod = "OnNotificationReceived";

    NotificationServiceGateway();

    void Inject(Engine::Resolver& resolve);
    void Setup(Interactor::LoginUser& loginUser, Interactor::DetectApplicationEvents& detectApplicationEvents,
               Interactor::Tracking::IReportEvent& reportEvent);
    void Initialize() override;

    // Declaring Connect here hides the base overloads, so the call names the base class, and the
    // using declaration below makes its two-argument form visible again.
    void Connect() override { BaseServiceGateway::Connect(std::nullopt, false); }
    using BaseServiceGateway::Connect;
    // Closing is the same as disposing, so it is more than a pause of the connection.
    void Close() override { Dispose(); }
    // In this and the other forwarding methods the base class name is essential: an unqualified
    // call would find the method itself and recurse without end.
    const Engine::Observable<uint32_t>& OnConnected() const override { return BaseServiceGateway::OnConnected(); }
    const Engine::Observable<uint32_t>& OnDisconnected() const override {
        return BaseServiceGateway::OnDisconnected();
    }
    const Engine::Observable<std::string>& OnErrorReceived() const override {
        return BaseServiceGateway::OnErrorReceived();
    }
    const Engine::Observable<std::optional<Entity::GameInfoEntity>>& OnLobbyOpened() const override {
        return lobbyOpened;
    }
    const Engine::Observable<std::optional<Entity::GameInfoEntity>>& OnGameStarting() const override {
        return gameStarting;
    }
    const Engine::Observable<NotificationBodyData>& OnGameStarted() const override { return gameStarted; }
    const Engine::Observable<NotificationBodyData>& OnPrizeReceived() const override { return prizeReceived; }
    bool IsConnected() const override { return BaseServiceGateway::IsConnected(); }
    HubConnectionState ConnectionState() const override { return BaseServiceGateway::ConnectionState(); }
    // There is one filter at a time; a second call replaces the first, and nullopt removes it.
    void StartFilteringMessages(const std::optional<Entity::GameInfoEntity>& currentGame) override;
    void StopFilteringMessages() override;
    void StartSimulateLostConnection() override { BaseServiceGateway::StartSimulateLostConnection(); }
    void StopSimulateLostConnection() override { BaseServiceGateway::StopSimulateLostConnection(); }
    const Engine::Observable<Engine::Unit>& OnSlowConnectionDetected() const override {
        return BaseServiceGateway::OnSlowConnectionDetected();
    }
    const Engine::Observable<Engine::Unit>& OnSlowConnectionRestored() const override {
        return BaseServiceGateway::OnSlowConnectionRestored();
    }
    const Engine::Observable<Engine::Unit>& OnReconnected() const override { return BaseServiceGateway::OnReconnected(); }
    const Engine::Observable<Engine::Unit>& OnReconnecting() const override {
        return BaseServiceGateway::OnReconnecting();
    }
    const Engine::Observable<Engine::Unit>& OnAlreadyConnected() const override {
        return BaseServiceGateway::OnAlreadyConnected();
    }
    Engine::IHubConnection* Hub() const override { return BaseServiceGateway::Hub(); }

    // An empty id means that notifications of all contests are let through.
    const Engine::Guid& GameIdToFilter() const { return gameIdToFilter; }

protected:
    // Takes the message name and its undecoded text. Text that cannot be read is logged and
    // dropped, and no signal is raised.
    void OnMessage(const std::string& name, const std::string& data) override;

private:
    // The opened and starting signals carry just the contest, which may be absent, while started
    // and prize carry the whole notification body.
    Engine::Subject<std::optional<Entity::GameInfoEntity>> lobbyOpened;
    Engine::Subject<std::optional<Entity::GameInfoEntity>> gameStarting;
    Engine::Subject<NotificationBodyData> gameStarted;
    Engine::Subject<NotificationBodyData> prizeReceived;
    // Borrowed from the caller of Setup and null until then; Initialize dereferences the first two
    // without a check.
    Interactor::LoginUser* loginUser = nullptr;
    Interactor::DetectApplicationEvents* detectApplicationEvents = nullptr;
    Interactor::Tracking::IReportEvent* reportEvent = nullptr;
    Engine::Guid gameIdToFilter;  // the empty id: no filter
};

}  // namespace Korvane::Gateway::Communication::MicroServices
