#pragma once
#include <functional>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resolver.h"

namespace Korvane::Gateway {
class IPushNotificationsGateway;
}
namespace Korvane::Interactor {
class LoginUser;
}
namespace Korvane::Interactor::Tracking {
class IReportEvent;
}

namespace Korvane::Interactor::Communication {

// Push notifications for the player: starts the library, subscribes and unsubscribes for the settings switch
// and the permission screen, and renews the subscription at every sign-in while push is on.
class SetPushNotifications final : public Engine::Initializable, public Engine::Disposable {
public:
    void Inject(Engine::Resolver& resolve);
    void Setup(Gateway::IPushNotificationsGateway& gateway, LoginUser& loginUser, Tracking::IReportEvent& reportEvent);
    void Initialize() override;
    void Dispose() override;

    // onResult gets the gateway's flag; a failure of the gateway (no player profile) is reported and answers
    // false.
    void Subscribe(std::function<void(bool)> onResult);
    void Unsubscribe();

private:
    Gateway::IPushNotificationsGateway* pushNotificationsGateway = nullptr;
    LoginUser* loginUser = nullptr;
    Tracking::IReportEvent* reportEvent = nullptr;
    Engine::CompositeDisposable disposables;
    Engine::Lifetime life;
};

}  // namespace Korvane::Interactor::Communication
