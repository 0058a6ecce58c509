#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Observable.h"
#include "engine/core/Unit.h"
#include "engine/net/IHubConnection.h"
#include "server/entity/GameInfoEntity.h"
#include "server/entity/HubConnectionState.h"
#include "server/entity/NotificationBodyData.h"

namespace Korvane::Interactor::Communication::MicroServices {

// The notification hub: contest and prize notifications pushed by the server. During a contest only that
// contest's notifications are passed on.
class INotificationServiceGateway {
public:
    using NotificationBodyData = Gateway::Communication::MicroServices::NotificationBodyData;
    virtual ~INotificationServiceGateway() = default;

    // Connects unless a connection exists and is Connected (then OnAlreadyConnected).
    virtual void Connect() = 0;
    virtual const Engine::Observable<uint32_t>& OnConnected() const = 0;
    virtual const Engine::Observable<uint32_t>& OnDisconnected() const = 0;
    virtual const Engine::Observable<std::string>& OnErrorReceived() const = 0;
    // The contest of each "Lobby opened" / "Game starting" (none when the notification carries none).
    virtual const Engine::Observable<std::optional<Entity::GameInfoEntity>>& OnLobbyOpened() const = 0;
    virtual const Engine::Observable<std::optional<Entity::GameInfoEntity>>& OnGameStarting() const = 0;
    virtual const Engine::Observable<NotificationBodyData>& OnGameStarted() const = 0;
    virtual const Engine::Observable<NotificationBodyData>& OnPrizeReceived() const = 0;
    // Closes the hub and ends the gateway's own subscriptions.
    virtual void Close() = 0;
    virtual bool IsConnected() const = 0;
    virtual Gateway::HubConnectionState ConnectionState() const = 0;
    // Passes on only the notifications of this contest, until StopFilteringMessages.
    virtual void StartFilteringMessages(const std::optional<Entity::GameInfoEntity>& currentGame) = 0;
    virtual void StopFilteringMessages() = 0;
    virtual void StartSimulateLostConnection() = 0;
    virtual void StopSimulateLostConnection() = 0;
    virtual const Engine::Observable<Engine::Unit>& OnSlowConnectionDetected() const = 0;
    virtual const Engine::Observable<Engine::Unit>& OnSlowConnectionRestored() const = 0;
    virtual const Engine::Observable<Engine::Unit>& OnReconnected() const = 0;
    virtual const Engine::Observable<Engine::Unit>& OnReconnecting() const = 0;
    virtual const Engine::Observable<Engine::Unit>& OnAlreadyConnected() const = 0;
    virtual Engine::IHubConnection* Hub() const = 0;
};

}  // namespace Korvane::Interactor::Communication::MicroServices
