#pragma once
#include <string>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resolver.h"
#include "engine/core/Subject.h"
#include "engine/core/Unit.h"
#include "server/entity/MatchContextData.h"

namespace Engine {
class Scheduler;
}
namespace Korvane::Gateway {
class IUserGateway;
}
namespace Korvane::Gateway::Communication::MicroServices {
class GameHubGateway;
}
namespace Korvane::Interactor {
class IActiveGameInfoGateway;
}
namespace Korvane::Interactor::Communication::MicroServices {
class IMatchServiceGateway;
}
namespace Korvane::Interactor::Tracking {
class IReportEvent;
}

namespace Korvane::Interactor::Communication {

class IGetGameStatus;

// Recovers a battle that was running when the game hub dropped: after every connection of the game hub, when the
// server counts the player as reconnected in a battle of a running contest, asks for that battle with
// "ReconnectToMatch", passes it on, and asks again every second (game time) until a battle signal arrives, the
// contest ends for the player, or the server says the battle was already resolved.
class GetCurrentMatchInfoWhenReconnectedToGameHubWhileInAMatch final : public Engine::Initializable,
                                                                      public Engine::Disposable {
public:
    using MatchContextData = Gateway::Communication::MicroServices::MatchContextData;
    static constexpr const char* Method = "ReconnectToMatch";
    static constexpr double RepeatSeconds = 1;

    void Inject(Engine::Resolver& resolve);
    void Setup(Gateway::Communication::MicroServices::GameHubGateway& gameHubGateway, IGetGameStatus& getGameStatus,
               IActiveGameInfoGateway& activeGameInfoGateway, Gateway::IUserGateway& userGateway,
               MicroServices::IMatchServiceGateway& matchServiceGateway, Tracking::IReportEvent& reportEvent,
               Engine::Scheduler& scheduler);
    void Initialize() override;
    void Dispose() override;

    // The running battle as the server sent it back, seen from the local player.
    const Engine::Observable<MatchContextData>& OnGet() const { return onGet; }
    // The battle was resolved while the player was away.
    const Engine::Observable<Engine::Unit>& OnGetMatchAlreadyFinished() const { return onGetMatchAlreadyFinished; }
    bool IsRepeating() const { return !streamGetStatePeriodically.IsDisposed(); }

private:
    void CheckStatus();
    void RequestMatch();
    void HandleReply(const std::string& replyText);
    void HandleError(const std::string& error);
    void StartRepetition();
    void StopRepetition();

    Gateway::Communication::MicroServices::GameHubGateway* gameHubGateway = nullptr;
    IGetGameStatus* getGameStatus = nullptr;
    IActiveGameInfoGateway* activeGameInfoGateway = nullptr;
    Gateway::IUserGateway* userGateway = nullptr;
    MicroServices::IMatchServiceGateway* matchServiceGateway = nullptr;
    Tracking::IReportEvent* reportEvent = nullptr;
    Engine::Scheduler* scheduler = nullptr;

    Engine::Subscription streamGetStatePeriodically;
    Engine::Subject<MatchContextData> onGet;
    Engine::Subject<Engine::Unit> onGetMatchAlreadyFinished;
    Engine::CompositeDisposable disposables;
    Engine::Lifetime life;
};

}  // namespace Korvane::Interactor::Communication
