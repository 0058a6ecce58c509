#pragma once
#include <optional>
#include <vector>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resolver.h"
#include "engine/core/Subject.h"
#include "server/entity/GameInfoEntity.h"

namespace Korvane::Gateway {
class IPrivateGamesServerGateway;
}
namespace Korvane::Interactor {
class DetectApplicationEvents;
class LoadDashboard;
}  // namespace Korvane::Interactor

namespace Korvane::Interactor::Communication {

// The player's subscribed private contests, asked again on the dashboard-loaded signal and when the app regains
// focus while signed in. Every list answered (an empty one too) is kept and emitted; a failed request keeps the
// last list and emits nothing.
class RetrieveSubscribedPrivateGames final : public Engine::Initializable, public Engine::Disposable {
public:
    using Games = std::vector<Entity::GameInfoEntity>;

    void Inject(Engine::Resolver& resolve);
    void Setup(Gateway::IPrivateGamesServerGateway& gateway, LoadDashboard& loadDashboard,
               DetectApplicationEvents& applicationEvents);
    void Initialize() override;
    void Dispose() override {
        disposables.Dispose();
        life.End();
    }

    void Retrieve();
    // None until the first answer.
    const std::optional<Games>& GameList() const { return gameList; }
    const Engine::Observable<Games>& OnRetrieved() const { return onRetrieved; }

private:
    Gateway::IPrivateGamesServerGateway* gateway = nullptr;
    LoadDashboard* loadDashboard = nullptr;
    DetectApplicationEvents* applicationEvents = nullptr;
    std::optional<Games> gameList;
    Engine::Subject<Games> onRetrieved;
    Engine::CompositeDisposable disposables;
    Engine::Lifetime life;
};

}  // namespace Korvane::Interactor::Communication
