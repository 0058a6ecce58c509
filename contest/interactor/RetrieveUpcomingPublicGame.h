#pragma once
#include <optional>

#include "server/entity/GameInfoEntity.h"
#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resolver.h"
#include "engine/core/Subject.h"

namespace Korvane::Gateway {
class IPublicGamesGateway;
class ICheckConnectionGateway;
}
namespace Korvane::Interactor::Communication::MicroServices {
class INotificationServiceGateway;
}

namespace Korvane::Interactor {

class LoadDashboard;
class DetectApplicationEvents;

// Holds the next public contest and announces every new value (none after a failed fetch). It fetches again
// when the dashboard loads, the connection returns, the app regains focus and a contest started; a "Lobby
// opened" or "Game starting" notification about the held contest replaces it without a request.
class RetrieveUpcomingPublicGame final : public Engine::Initializable, public Engine::Disposable {
public:
    void Inject(Engine::Resolver& resolve);
    void Setup(Gateway::IPublicGamesGateway& publicGames, LoadDashboard& loadDashboard,
               Gateway::ICheckConnectionGateway& checkConnection, DetectApplicationEvents& applicationEvents,
               Communication::MicroServices::INotificationServiceGateway& notifications);
    void Initialize() override;
    void Dispose() override {
        disposables.Dispose();
        life.End();
    }

    const std::optional<Entity::GameInfoEntity>& Game() const { return game; }
    const Engine::Observable<std::optional<Entity::GameInfoEntity>>& OnRetrieved() const { return onRetrieved; }
    void Retrieve();

private:
    void UpdateFromNotification(const std::optional<Entity::GameInfoEntity>& notified);
    void Set(const std::optional<Entity::GameInfoEntity>& value);

    Gateway::IPublicGamesGateway* publicGames = nullptr;
    LoadDashboard* loadDashboard = nullptr;
    Gateway::ICheckConnectionGateway* checkConnection = nullptr;
    DetectApplicationEvents* applicationEvents = nullptr;
    Communication::MicroServices::INotificationServiceGateway* notifications = nullptr;
    std::optional<Entity::GameInfoEntity> game;
    Engine::Subject<std::optional<Entity::GameInfoEntity>> onRetrieved;
    Engine::CompositeDisposable disposables;
    Engine::Lifetime life;
};

}  // namespace Korvane::Interactor
