#pragma once
#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Resolver.h"

namespace Korvane::Gateway::Communication::MicroServices {
class GameHubGateway;
}
namespace Korvane::Interactor::Communication::MicroServices {
class INotificationServiceGateway;
}
namespace Korvane::Interactor {
class IActiveGameInfoGateway;
class LoadDashboard;
}  // namespace Korvane::Interactor

namespace Korvane::Interactor::Communication {

// During a contest the notification hub passes on only that contest's notifications: the filter is set on every
// connection of the game hub and lifted on every dashboard-loaded signal.
class FilterNotificationHubByActiveGameId final : public Engine::Initializable, public Engine::Disposable {
public:
    void Inject(Engine::Resolver& resolve);
    void Setup(Gateway::Communication::MicroServices::GameHubGateway& gameGateway,
               MicroServices::INotificationServiceGateway& notificationServiceGateway, LoadDashboard& loadDashboard,
               IActiveGameInfoGateway& activeGameInfoGateway);
    void Initialize() override;
    void Dispose() override { disposables.Dispose(); }

private:
    Gateway::Communication::MicroServices::GameHubGateway* gameGateway = nullptr;
    MicroServices::INotificationServiceGateway* notificationServiceGateway = nullptr;
    LoadDashboard* loadDashboard = nullptr;
    IActiveGameInfoGateway* activeGameInfoGateway = nullptr;
    Engine::CompositeDisposable disposables;
};

}  // namespace Korvane::Interactor::Communication
