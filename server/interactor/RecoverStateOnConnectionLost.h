#pragma once
#include <optional>
#include <string>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resolver.h"
#include "engine/core/Subject.h"
#include "engine/core/Unit.h"
#include "server/gateway/IGameStatusServiceGateway.h"

namespace Korvane::Gateway::Communication::MicroServices {
class GameHubGateway;
}
namespace Korvane::Interactor::Communication {
class IGetGameStatus;
}
namespace Korvane::Interactor::Communication::MicroServices {
class IMatchServiceGateway;
}
namespace Korvane::Interactor::Tracking {
class IReportEvent;
}

namespace Korvane::Interactor {

class IActiveGameInfoGateway;
class IShowDialog;
class IRecoverLobbyOrGameState;

// After every connection and automatic reconnection of the game hub, asks where the contest and the player stand
// and settles the screens: the end-of-contest dialogs (whose button resets the contest state and reboots), a
// signal for a player the server no longer counts in the lobby, and a signal that a contest restored after a
// killed app can be rejoined. Battles flowing again close the connection dialog.
class RecoverStateOnConnectionLost final : public Engine::Initializable, public Engine::Disposable {
public:
    void Inject(Engine::Resolver& resolve);
    void Setup(Gateway::Communication::MicroServices::GameHubGateway& gameHubGateway,
               Communication::MicroServices::IMatchServiceGateway& matchServiceGateway,
               Communication::IGetGameStatus& getGameStatus, IActiveGameInfoGateway& activeGameInfoGateway,
               IShowDialog& showDialog, IRecoverLobbyOrGameState& recoverLobbyOrGameState,
               Tracking::IReportEvent& reportEvent);
    void Initialize() override;
    void Dispose() override;

    const Engine::Observable<Engine::Unit>& OnRejoiningFromRecovery() const { return onRejoiningFromRecovery; }
    const Engine::Observable<Engine::Unit>& OnDisconnectBeforeLobbyEnd() const { return onDisconnectBeforeLobbyEnd; }

private:
    void CheckStatus();
    void SetUpUi(const Gateway::Communication::MicroServices::GameStatusInfo& info);
    void HandleFailure(const std::optional<std::string>& error);
    void ShowAndReset(const std::string& title, const std::string& message);

    Gateway::Communication::MicroServices::GameHubGateway* gameHubGateway = nullptr;
    Communication::MicroServices::IMatchServiceGateway* matchServiceGateway = nullptr;
    Communication::IGetGameStatus* getGameStatus = nullptr;
    IActiveGameInfoGateway* activeGameInfoGateway = nullptr;
    IShowDialog* showDialog = nullptr;
    IRecoverLobbyOrGameState* recoverLobbyOrGameState = nullptr;
    Tracking::IReportEvent* reportEvent = nullptr;
    Engine::Subject<Engine::Unit> onRejoiningFromRecovery;
    Engine::Subject<Engine::Unit> onDisconnectBeforeLobbyEnd;
    Engine::CompositeDisposable disposables;
    Engine::Lifetime life;
};

}  // namespace Korvane::Interactor
