#pragma once
#include <string>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resolver.h"
#include "engine/core/Subject.h"
#include "engine/core/Subscription.h"
#include "engine/json/Guid.h"

namespace Engine {
class MainLoop;
}
namespace Korvane::Interactor::Communication::MicroServices {
class IMatchServiceGateway;
}
namespace Korvane::Interactor::Tracking {
class IReportEvent;
}

namespace Korvane::Interactor::Game {

// Measures, in game time frame by frame, how long a battle took from being found to its result, reports it,
// and raises a signal when a battle was resolved in under 7 s (the player's move may not have gone out).
class DetectPrematureMatchResolved final : public Engine::Initializable, public Engine::Disposable {
public:
    static constexpr float AlertIfMatchGotResolvedInLessThanSeconds = 7.0f;

    void Inject(Engine::Resolver& resolve);
    void Setup(Communication::MicroServices::IMatchServiceGateway& match, Tracking::IReportEvent& reportEvent,
               Engine::MainLoop& loop);
    void Initialize() override;
    void Dispose() override;

    const Engine::Observable<float>& OnMatchResolvedTooEarly() const { return onMatchResolvedTooEarly; }

    // The shortest text that reads back as the same single-precision number, with a point: 3.2f -> "3.2".
    static std::string InvariantText(float value);

private:
    void Finish();

    Communication::MicroServices::IMatchServiceGateway* match = nullptr;
    Tracking::IReportEvent* reportEvent = nullptr;
    Engine::MainLoop* loop = nullptr;
    float timeCount = 0;
    Engine::Guid matchId;
    Engine::Subscription timerStream;
    Engine::Subject<float> onMatchResolvedTooEarly;
    Engine::CompositeDisposable disposables;
    Engine::Lifetime life;
};

}  // namespace Korvane::Interactor::Game
