#pragma once
#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resolver.h"
#include "engine/core/Subject.h"
#include "engine/core/Subscription.h"
#include "engine/core/Unit.h"

namespace Engine {
class Scheduler;
}
namespace Korvane::Interactor::Communication {
class GetGameStatus;
}
namespace Korvane::Interactor::Communication::MicroServices {
class IMatchServiceGateway;
}
namespace Korvane::Interactor::Tracking {
class IReportEvent;
}

namespace Korvane::Interactor::Game {

// Signals 10 s (game time) without any battle signal. Battle signals and match errors arm it; status answers
// re-arm it only until the contest has ended for the player (eliminated or won); it never restarts by itself.
class DetectGameInactivity final : public Engine::Initializable, public Engine::Disposable {
public:
    static constexpr double maxAllowedInactiveTime = 10;

    void Inject(Engine::Resolver& resolve);
    void Setup(Communication::MicroServices::IMatchServiceGateway& match, Communication::GetGameStatus& getGameStatus,
               Tracking::IReportEvent& reportEvent, Engine::Scheduler& scheduler);
    void Initialize() override;
    void Dispose() override;

    const Engine::Observable<Engine::Unit>& OnInactivityDetected() const { return onInactivityDetected; }
    void EndTrackingDueToGameFinish();

private:
    void Arm();
    void Fire();

    Communication::MicroServices::IMatchServiceGateway* match = nullptr;
    Communication::GetGameStatus* getGameStatus = nullptr;
    Tracking::IReportEvent* reportEvent = nullptr;
    Engine::Scheduler* scheduler = nullptr;
    bool gameHasFinished = false;
    Engine::Subscription timeSinceLastActivityStream;
    Engine::Subject<Engine::Unit> onInactivityDetected;
    Engine::CompositeDisposable disposables;
    Engine::Lifetime life;
};

}  // namespace Korvane::Interactor::Game
