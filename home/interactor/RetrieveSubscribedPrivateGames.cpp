/*
 * Fetches the subscribed private contests when either of two signals fires and keeps the latest
 * list. Both signals lead to Retrieve, which stores and emits what the gateway answers. Setup must
 * come first, since Initialize and Retrieve use its pointers.
 */
#include "home/interactor/RetrieveSubscribedPrivateGames.h"

#include "engine/core/TaggedLog.h"
#include "home/gateway/IPrivateGamesServerGateway.h"
#include "server/interactor/DetectApplicationEvents.h"
#include "server/interactor/LoadDashboard.h"

namespace Korvane::Interactor::Communication {

namespace {
constexpr Engine::TaggedLog ClassLog{"RetrieveSubscribedPrivateGames"};
}

void RetrieveSubscribedPrivateGames::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Gateway::IPrivateGamesServerGateway>(), resolve.Get<LoadDashboard>(),
          resolve.Get<DetectApplicationEvents>());
}

void RetrieveSubscribedPrivateGames::Setup(Gateway::IPrivateGamesServerGateway& games, LoadDashboard& dashboard,
                                           DetectApplicationEvents& events) {
    gateway = &games;
    loadDashboard = &dashboard;
    applicationEvents = &events;
}

void RetrieveSubscribedPrivateGames::Initialize() {
    loadDashboard->OnLoaded().Subscribe([this](uint32_t) { Retrieve(); }).AddTo(disposables);
    applicationEvents->OnAppGainedFocusWhileLoggedIn()
        .Subscribe([this](const Engine::Unit&) { Retrieve(); })
        .AddTo(disposables);
}

void RetrieveSubscribedPrivateGames::Retrieve() {
    gateway->RetrieveSubscribedGames(life.Guard([this](const std::optional<Games>& games) {
        // This tests for a missing list, not an empty one: a list of zero contests passes and
        // replaces the old one, so subscribers learn that none are left.
        if (!games) {
            ClassLog.Info("Null list of subscribed games");
            return;
        }
        // Kept before the emission, so GameList() already matches what subscribers receive.
        gameList = games;
        onRetrieved.OnNext(*games);
    }));
}

}  // namespace Korvane::Interactor::Communication
