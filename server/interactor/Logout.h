#pragma once
#include <functional>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Resolver.h"

namespace Korvane::Gateway {
class IAccountGateway;
class IAvatarGateway;
class IUserGateway;
}
namespace Korvane::Interactor::Tracking {
class IReportEvent;
}

namespace Korvane::Interactor {

// Signs the player out on this device: the profile, the avatar and every stored preference go; the settings
// page reboots softly next.
class Logout final : public Engine::Initializable, public Engine::Disposable {
public:
    void Inject(Engine::Resolver& resolve);
    void Setup(Gateway::IUserGateway& userGateway, Gateway::IAvatarGateway& avatarGateway,
               Gateway::IAccountGateway& accountGateway, Tracking::IReportEvent& reportEvent);
    void Initialize() override {}
    void Dispose() override { disposables.Dispose(); }

    // A local error stops the sequence where it happened; it is logged and onSuccess is not called.
    void LogoutUser(std::function<void()> onSuccess);

private:
    Gateway::IUserGateway* userGateway = nullptr;
    Gateway::IAvatarGateway* avatarGateway = nullptr;
    Gateway::IAccountGateway* accountGateway = nullptr;
    Tracking::IReportEvent* reportEvent = nullptr;
    Engine::CompositeDisposable disposables;
};

}  // namespace Korvane::Interactor
