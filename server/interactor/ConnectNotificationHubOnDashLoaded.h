#pragma once
#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Resolver.h"

namespace Korvane::Interactor::Communication::MicroServices {
class INotificationServiceGateway;
}
namespace Korvane::Interactor {
class LoadDashboard;
}

namespace Korvane::Interactor::Communication {

// Every dashboard-loaded signal connects the notification hub unless a connection exists that is not closing or
// closed (connecting and reconnecting count as connected).
class ConnectNotificationHubOnDashLoaded final : public Engine::Initializable, public Engine::Disposable {
public:
    void Inject(Engine::Resolver& resolve);
    void Setup(LoadDashboard& loadDashboard, MicroServices::INotificationServiceGateway& notificationServiceGateway);
    void Initialize() override;
    void Dispose() override { disposables.Dispose(); }

private:
    LoadDashboard* loadDashboard = nullptr;
    MicroServices::INotificationServiceGateway* notificationServiceGateway = nullptr;
    Engine::CompositeDisposable disposables;
};

}  // namespace Korvane::Interactor::Communication
