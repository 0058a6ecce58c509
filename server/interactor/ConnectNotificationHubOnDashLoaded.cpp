/*
 * Subscribes to the dashboard's loaded signal and, each time it fires, asks the notification
 * gateway to connect if it reports no connection. Setup, directly or through Inject, must run
 * before Initialize, which uses the dashboard pointer; Dispose drops the subscription.
 */
#include "server/interactor/ConnectNotificationHubOnDashLoaded.h"

#include "server/gateway/INotificationServiceGateway.h"
#include "server/interactor/LoadDashboard.h"

namespace Korvane::Interactor::Communication {

void ConnectNotificationHubOnDashLoaded::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<LoadDashboard>(), resolve.Get<MicroServices::INotificationServiceGateway>());
}

void ConnectNotificationHubOnDashLoaded::Setup(LoadDashboard& dashboard,
                                               MicroServices::INotificationServiceGateway& notification) {
    loadDashboard = &dashboard;
    notificationServiceGateway = &notification;
}

void ConnectNotificationHubOnDashLoaded::Initialize() {
    disposables.Add(loadDashboard->OnLoaded().Subscribe([this] {
        if (!notificationServiceGateway->IsConnected()) notificationServiceGateway->Connect();
    }));
}

}  // namespace Korvane::Interactor::Communication
