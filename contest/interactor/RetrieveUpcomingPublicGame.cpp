/*
 * The triggers all lead to Set, either through a request to the public games gateway or straight
 * from the contest inside a notification. Set is the one place that changes the held value, so
 * Game() and the announced value agree. Setup must run before Initialize, because the
 * subscriptions are made on the stored pointers.
 */
#include "contest/interactor/RetrieveUpcomingPublicGame.h"

#include "contest/gateway/IPublicGamesGateway.h"
#include "server/gateway/ICheckConnectionGateway.h"
#include "server/gateway/INotificationServiceGateway.h"
#include "server/interactor/DetectApplicationEvents.h"
#include "server/interactor/LoadDashboard.h"

namespace Korvane::Interactor {

void RetrieveUpcomingPublicGame::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Gateway::IPublicGamesGateway>(), resolve.Get<LoadDashboard>(),
          resolve.Get<Gateway::ICheckConnectionGateway>(), resolve.Get<DetectApplicationEvents>(),
          resolve.Get<Communication::MicroServices::INotificationServiceGateway>());
}

void RetrieveUpcomingPublicGame::Setup(Gateway::IPublicGamesGateway& games, LoadDashboard& dashboard,
                                       Gateway::ICheckConnectionGateway& connection,
                                       DetectApplicationEvents& appEvents,
                                       Communication::MicroServices::INotificationServiceGateway& hub) {
    publicGames = &games;
    loadDashboard = &dashboard;
    checkConnection = &connection;
    applicationEvents = &appEvents;
    notifications = &hub;
}

void RetrieveUpcomingPublicGame::Initialize() {
    disposables.Add(loadDashboard->OnLoaded().Subscribe([this](uint32_t) { Retrieve(); }));
    disposables.Add(checkConnection->OnConnectionRegained().Subscribe([this](Engine::Unit) { Retrieve(); }));
    disposables.Add(applicationEvents->OnAppGainedFocusWhileLoggedIn().Subscribe([this](Engine::Unit) { Retrieve(); }));
    disposables.Add(notifications->OnLobbyOpened().Subscribe(
        [this](const std::optional<Entity::GameInfoEntity>& notified) { UpdateFromNotification(notified); }));
    disposables.Add(notifications->OnGameStarting().Subscribe(
        [this](const std::optional<Entity::GameInfoEntity>& notified) { UpdateFromNotification(notified); }));
    // This event carries a NotificationBodyData and not a contest that could be held, so it leads
    // to a request.
    disposables.Add(notifications->OnGameStarted().Subscribe(
        [this](const Communication::MicroServices::INotificationServiceGateway::NotificationBodyData&) { Retrieve(); }));
}

void RetrieveUpcomingPublicGame::Retrieve() {
    // The callback is bound to life, which Dispose ends, so that a late answer does not reach a
    // disposed object.
    publicGames->RetrieveComingUp(
        life.Guard([this](const std::optional<Entity::GameInfoEntity>& value) { Set(value); }));
}

void RetrieveUpcomingPublicGame::UpdateFromNotification(const std::optional<Entity::GameInfoEntity>& notified) {
    // With contest A held, news of A is taken over as it is. News of B, an empty notification or
    // nothing held asks the gateway instead, since B need not be the next contest.
    if (notified && game && notified->Id() == game->Id()) {
        Set(notified);
        return;
    }
    Retrieve();
}

void RetrieveUpcomingPublicGame::Set(const std::optional<Entity::GameInfoEntity>& value) {
    // Stored before the announcement so that a listener calling Game() already sees the new value.
    game = value;
    onRetrieved.OnNext(game);
}

}  // namespace Korvane::Interactor
