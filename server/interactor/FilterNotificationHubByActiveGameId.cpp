/*
 * Ties the notification hub's message filter to the contest in play. Initialize subscribes to two
 * signals: a game hub connection reads the held contest and hands it to the notification gateway
 * as the filter, and a loaded dashboard takes the filter off again. No state is kept here besides
 * the gateway pointers and the subscriptions.
 */
#include "server/interactor/FilterNotificationHubByActiveGameId.h"

#include "server/gateway/GameHubGateway.h"
#include "server/gateway/IActiveGameInfoGateway.h"
#include "server/gateway/INotificationServiceGateway.h"
#include "server/interactor/LoadDashboard.h"

namespace Korvane::Interactor::Communication {

void FilterNotificationHubByActiveGameId::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Gateway::Communication::MicroServices::GameHubGateway>(),
          resolve.Get<MicroServices::INotificationServiceGateway>(), resolve.Get<LoadDashboard>(),
          resolve.Get<IActiveGameInfoGateway>());
}

void FilterNotificationHubByActiveGameId::Setup(Gateway::Communication::MicroServices::GameHubGateway& game,
                                                MicroServices::INotificationServiceGateway& notification,
                                                LoadDashboard& dashboard, IActiveGameInfoGateway& active) {
    gameGateway = &game;
    notificationServiceGateway = &notification;
    loadDashboard = &dashboard;
    activeGameInfoGateway = &active;
}

// Setup or Inject must run first, because the gateway pointers are null until then and are used
// here at once.
void FilterNotificationHubByActiveGameId::Initialize() {
    disposables.Add(gameGateway->OnConnected().Subscribe([this] {
        // A game hub that connects while no contest is held leaves the filter as it is.
        const auto& game = activeGameInfoGateway->Game();
        if (!game) return;
        notificationServiceGateway->StartFilteringMessages(game);
    }));
    // The filter is lifted without looking at the held contest.
    disposables.Add(loadDashboard->OnLoaded().Subscribe([this] { notificationServiceGateway->StopFilteringMessages(); }));
}

}  // namespace Korvane::Interactor::Communication
