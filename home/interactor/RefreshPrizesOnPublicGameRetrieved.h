#pragma once
#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"

namespace Engine {
class Resolver;
}
namespace Korvane::Interactor {
class RetrieveUpcomingPublicGame;
}

namespace Korvane::Interactor::Communication {

class IPrizeGateway;

// While the dashboard is loaded, every fetch of the next public contest (none included) is followed by a fetch
// of the won prizes, so that regaining focus or a contest notification refreshes them too.
class RefreshPrizesOnPublicGameRetrieved final : public Engine::Initializable, public Engine::Disposable {
public:
    void Inject(Engine::Resolver& resolve);
    void Setup(IPrizeGateway& gateway, RetrieveUpcomingPublicGame& upcoming) {
        prizeGateway = &gateway;
        retrieveUpcomingPublicGame = &upcoming;
    }
    void Initialize() override;
    void Dispose() override { disposables.Dispose(); }

private:
    IPrizeGateway* prizeGateway = nullptr;
    RetrieveUpcomingPublicGame* retrieveUpcomingPublicGame = nullptr;
    Engine::CompositeDisposable disposables;
};

}  // namespace Korvane::Interactor::Communication
