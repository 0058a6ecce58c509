#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resolver.h"
#include "engine/core/Subject.h"
#include "server/entity/GameInfoEntity.h"
#include "server/gateway/IGameStatusServiceGateway.h"
#include "server/interactor/IGetGameStatus.h"

namespace Engine {
class Scheduler;
}
namespace Korvane::Interactor::Tracking {
class IReportEvent;
}

namespace Korvane::Interactor::Communication {

// Where a contest and the player stand: the contest's status first, and the player's status only when the
// contest is neither in its lobby nor starting. A failure that carries no text (no answer) is tried once more
// 1.5 s later (game time); that second failure reaches the caller as it is.
class GetGameStatus final : public Engine::Initializable, public Engine::Disposable, public IGetGameStatus {
public:
    using PlayerStatus = Gateway::Communication::MicroServices::PlayerStatus;

    static constexpr double RetrySeconds = 1.5;

    void Inject(Engine::Resolver& resolve);
    void Setup(Gateway::Communication::MicroServices::IGameStatusServiceGateway& gameStatusGateway,
               Tracking::IReportEvent& reportEvent, Engine::Scheduler& scheduler);
    void Initialize() override {}
    void Dispose() override;

    void Get(const std::optional<Entity::GameInfoEntity>& game, OnSuccess onSuccess, OnFailure onFailure) override;
    // One player status per completed player-status query.
    const Engine::Observable<PlayerStatus>& OnGotPlayerStatus() const { return onGotPlayerStatus; }

private:
    void Query(const std::optional<Entity::GameInfoEntity>& game, OnSuccess onSuccess, OnFailure onFailure);

    Gateway::Communication::MicroServices::IGameStatusServiceGateway* gameStatusGateway = nullptr;
    Tracking::IReportEvent* reportEvent = nullptr;
    Engine::Scheduler* scheduler = nullptr;
    Engine::Subject<PlayerStatus> onGotPlayerStatus;
    Engine::Subscription retry;
    Engine::CompositeDisposable disposables;
    Engine::Lifetime life;
};

}  // namespace Korvane::Interactor::Communication
