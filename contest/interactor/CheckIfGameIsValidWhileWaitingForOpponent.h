#pragma once
#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resolver.h"
#include "engine/core/Subscription.h"

namespace Engine {
class Scheduler;
}
namespace Korvane::Interactor {
class IActiveGameInfoGateway;
class IShowDialog;
class RecoverLobbyOrGameState;
}
namespace Korvane::Interactor::Communication {
class GetGameStatus;
}

namespace Korvane::Interactor::Game {

class IShowStatus;

// Once per showing of the status bar: 7 s (game time) after it was last shown and while it still shows, the
// contest is checked on the server; a contest no longer joinable, or a check that fails with a server error,
// offers a dialog whose only button resets the contest state and reboots. A network error is left to the
// connection watch.
class CheckIfGameIsValidWhileWaitingForOpponent final : public Engine::Initializable, public Engine::Disposable {
public:
    static constexpr double WaitSeconds = 7;

    void Inject(Engine::Resolver& resolve);
    void Setup(Communication::GetGameStatus& getGameStatus, IShowStatus& showStatus,
               RecoverLobbyOrGameState& recovery, IActiveGameInfoGateway& activeGame, IShowDialog& dialog,
               Engine::Scheduler& scheduler);
    void Initialize() override;
    void Dispose() override;

private:
    void Check();
    void OfferReboot(const std::string& title, const std::string& message);

    Communication::GetGameStatus* getGameStatus = nullptr;
    IShowStatus* showStatus = nullptr;
    RecoverLobbyOrGameState* recovery = nullptr;
    IActiveGameInfoGateway* activeGame = nullptr;
    IShowDialog* dialog = nullptr;
    Engine::Scheduler* scheduler = nullptr;
    Engine::Subscription timeShowingFindingOpponentStream;
    Engine::CompositeDisposable disposables;
    Engine::Lifetime life;
};

}  // namespace Korvane::Interactor::Game
