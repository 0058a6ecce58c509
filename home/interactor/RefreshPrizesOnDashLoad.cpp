/*
 * Turns each dashboard-loaded signal into a RefreshUserPrizes call on the gateway. Setup must
 * precede Initialize, which uses the dashboard pointer at once.
 */
#include "home/interactor/RefreshPrizesOnDashLoad.h"

#include "engine/core/Resolver.h"
#include "home/interactor/IPrizeGateway.h"
#include "server/interactor/LoadDashboard.h"

namespace Korvane::Interactor::Communication {

void RefreshPrizesOnDashLoad::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<IPrizeGateway>(), resolve.Get<LoadDashboard>());
}

void RefreshPrizesOnDashLoad::Initialize() {
    disposables.Add(loadDashboard->OnLoaded().Subscribe([this] { prizeGateway->RefreshUserPrizes(); }));
}

}  // namespace Korvane::Interactor::Communication
