#pragma once
#include <optional>

#include "server/entity/GameInfoEntity.h"
#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resolver.h"
#include "engine/core/Subject.h"

namespace Engine {
class IClock;
class Scheduler;
}
namespace Korvane::Gateway {
class ICheckConnectionGateway;
}
namespace Korvane::Interactor {
class IActiveGameInfoGateway;
class IShowToast;
class RebootApp;
}

namespace Korvane::Interactor::Game {

// Joins the next public contest: a connection, a valid contest and an open lobby are needed. A contest that
// can no longer be joined is refused with a toast and a soft reboot 1 s (game time) later; nothing is joined
// then. A joined contest is announced first and only then becomes the active contest.
class JoinPublicGame final : public Engine::Initializable, public Engine::Disposable {
public:
    static constexpr double RebootDelaySeconds = 1;
    static constexpr const char* AlreadyBegunMessage = "We\u2019re sorry, the game has already begun";

    void Inject(Engine::Resolver& resolve);
    void Setup(IShowToast& toast, Gateway::ICheckConnectionGateway& checkConnection, RebootApp& rebootApp,
               IActiveGameInfoGateway& activeGame, Engine::Scheduler& scheduler, const Engine::IClock& clock);
    void Initialize() override {}
    void Dispose() override;

    const Engine::Observable<Entity::GameInfoEntity>& OnJoinedPublicGame() const { return onJoined; }
    void Join(const std::optional<Entity::GameInfoEntity>& game);

private:
    IShowToast* toast = nullptr;
    Gateway::ICheckConnectionGateway* checkConnection = nullptr;
    RebootApp* rebootApp = nullptr;
    IActiveGameInfoGateway* activeGame = nullptr;
    Engine::Scheduler* scheduler = nullptr;
    const Engine::IClock* clock = nullptr;
    Engine::Subject<Entity::GameInfoEntity> onJoined;
    Engine::CompositeDisposable disposables;
    Engine::Lifetime life;
};

}  // namespace Korvane::Interactor::Game
