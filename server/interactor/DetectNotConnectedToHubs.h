#pragma once
#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Resolver.h"
#include "engine/core/Subject.h"
#include "engine/core/Unit.h"

namespace Engine {
class Scheduler;
}
namespace Korvane::Gateway {
class IAccountGateway;
}
namespace Korvane::Gateway::Communication::MicroServices {
class GameHubGateway;
}
namespace Korvane::Interactor {

class IActiveGameInfoGateway;

// The game-hub watchdog: once a second (game time) while signed in with a valid contest held, counts the
// seconds without a game hub; the third raises the no-connection signal and starts the count again.
class DetectNotConnectedToHubs final : public Engine::Initializable, public Engine::Disposable {
public:
    static constexpr int TicksWithoutHub = 3;

    void Inject(Engine::Resolver& resolve);
    void Setup(Gateway::Communication::MicroServices::GameHubGateway& gameHubGateway,
               Gateway::IAccountGateway& accountGateway, IActiveGameInfoGateway& activeGameInfoGateway,
               Engine::Scheduler& scheduler);
    void Initialize() override;
    void Dispose() override { disposables.Dispose(); }

    const Engine::Observable<Engine::Unit>& OnNoConnectionToGameHubDetected() const { return noGameHub; }
    // Nothing raises it; its report stays for a watch of the notification hub.
    const Engine::Observable<Engine::Unit>& OnNoConnectionToNotificationHubDetected() const { return noNotificationHub; }

private:
    void Tick();

    Gateway::Communication::MicroServices::GameHubGateway* gameHubGateway = nullptr;
    Gateway::IAccountGateway* accountGateway = nullptr;
    IActiveGameInfoGateway* activeGameInfoGateway = nullptr;
    Engine::Scheduler* scheduler = nullptr;
    int noConnectTicksGame = 0;
    Engine::Subject<Engine::Unit> noGameHub;
    Engine::Subject<Engine::Unit> noNotificationHub;
    Engine::CompositeDisposable disposables;
};

}  // namespace Korvane::Interactor
