/*
 * Asks the gateway for the won prizes after each retrieval of the upcoming public contest. Setup
 * must come before Initialize.
 */
#include "home/interactor/RefreshPrizesOnPublicGameRetrieved.h"

#include "contest/interactor/RetrieveUpcomingPublicGame.h"
#include "engine/core/Resolver.h"
#include "home/interactor/IPrizeGateway.h"

namespace Korvane::Interactor::Communication {

void RefreshPrizesOnPublicGameRetrieved::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<IPrizeGateway>(), resolve.Get<RetrieveUpcomingPublicGame>());
}

void RefreshPrizesOnPublicGameRetrieved::Initialize() {
    // The callback takes no argument, so the refresh does not depend on which contest was
    // retrieved.
    disposables.Add(retrieveUpcomingPublicGame->OnRetrieved().Subscribe([this] { prizeGateway->RefreshUserPrizes(); }));
}

}  // namespace Korvane::Interactor::Communication
