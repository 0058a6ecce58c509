#pragma once
#include <functional>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Resolver.h"
#include "engine/core/Subject.h"
#include "server/gateway/ICheckConnectionGateway.h"

namespace Engine {
class IInternetReachability;
}
namespace Korvane::Gateway::Communication::MicroServices {
class GameHubGateway;
}
namespace Korvane::Interactor {
class IShowDialog;
}
namespace Korvane::Interactor::Communication::MicroServices {
class IMatchServiceGateway;
class INotificationServiceGateway;
}  // namespace Korvane::Interactor::Communication::MicroServices

namespace Korvane::Gateway {

// The connection watch: the reachability check before a server write, and the loss and regain signals made
// from the two hubs' connect and disconnect events. A hub drop counts as a loss only while the player's contest
// has not ended (from the start until the first contest ends, and again from the next battle found).
class CheckConnectionServerGateway final : public ICheckConnectionGateway,
                                           public Engine::Initializable,
                                           public Engine::Disposable {
public:
    void Inject(Engine::Resolver& resolve);
    void Setup(Communication::MicroServices::GameHubGateway& gameHubGateway,
               Interactor::Communication::MicroServices::INotificationServiceGateway& notificationGateway,
               Interactor::Communication::MicroServices::IMatchServiceGateway& matchGateway,
               Interactor::IShowDialog& showDialog, const Engine::IInternetReachability& reachability);
    void Initialize() override;
    void Dispose() override { disposables.Dispose(); }

    bool IsInternetConnectionAllowedIfNotShowPopUp(std::function<void()> dialogCallback) override;
    bool IsInternetConnectionAllowed() const override;
    void ReceiveGameFinishedLocally() override { isGameFinished = true; }
    void ReceiveGameFinishedFromGameStatus() override { isGameFinished = true; }
    const Engine::Observable<Engine::Unit>& OnConnectionLost() const override { return onConnectionLost; }
    const Engine::Observable<Engine::Unit>& OnConnectionRegained() const override { return onConnectionRegained; }
    const Engine::Observable<Engine::Unit>& OnGameHubConnectionLostWhileInContest() const override {
        return onGameHubConnectionLost;
    }
    const Engine::Observable<Engine::Unit>& OnNotificationHubConnectionLostWhileInContest() const override {
        return onNotificationHubConnectionLost;
    }

    bool WasDisconnectedInLastState() const { return wasDisconnectedInLastState; }
    // HTTP answers do not take part in the watch: both operations do nothing, so these streams stay silent.
    const Engine::Observable<Engine::Unit>& OnConnectionLostFromHttpRequest() const { return lostFromHttp; }
    const Engine::Observable<Engine::Unit>& OnConnectionWorkingFromHttpRequest() const { return workingFromHttp; }
    void ReceiveDisconnectedFromHttpRequest() {}
    void ReceiveConnectedFromHttpRequest() {}

private:
    void Regain();

    Communication::MicroServices::GameHubGateway* gameHubGateway = nullptr;
    Interactor::Communication::MicroServices::INotificationServiceGateway* notificationGateway = nullptr;
    Interactor::Communication::MicroServices::IMatchServiceGateway* matchGateway = nullptr;
    Interactor::IShowDialog* showDialog = nullptr;
    const Engine::IInternetReachability* reachability = nullptr;

    bool wasDisconnectedInLastState = false;
    bool isGameFinished = false;
    bool wasDisconnectedInLastStateFromGameHub = false;
    bool wasDisconnectedInLastStateFromNotificationHub = false;

    Engine::Subject<Engine::Unit> onConnectionLost;
    Engine::Subject<Engine::Unit> onConnectionRegained;
    Engine::Subject<Engine::Unit> onGameHubConnectionLost;
    Engine::Subject<Engine::Unit> onNotificationHubConnectionLost;
    Engine::Subject<Engine::Unit> lostFromHttp;
    Engine::Subject<Engine::Unit> workingFromHttp;
    Engine::CompositeDisposable disposables;
};

}  // namespace Korvane::Gateway
