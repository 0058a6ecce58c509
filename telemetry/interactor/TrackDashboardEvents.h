#pragma once
#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Resolver.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Gateway {
class IUserGateway;
}
namespace Korvane::Interactor {
class LoginUser;
class RegisterAccount;
}  // namespace Korvane::Interactor

namespace Korvane::Interactor::Tracking::ProductAnalytics {

// While the "Dashboard" scene lives: every sign-in reports "LogVersionUpdateEvents" and the player's display
// name and user id; a registration reports "UserRegistered" with the user id. A registration whose profile
// is not read yet reports it once, at the sign-in that follows, with that sign-in's user id.
class TrackDashboardEvents final : public Engine::Initializable, public Engine::Disposable {
public:
    void Inject(Engine::Resolver& resolve);
    void Setup(IReportEvent& reportEvent, LoginUser& loginUser, RegisterAccount& registerAccount,
               const Gateway::IUserGateway& userGateway);
    void Initialize() override;
    void Dispose() override;

private:
    void OnLoggedIn();
    void OnRegistered();

    IReportEvent* reportEvent = nullptr;
    LoginUser* loginUser = nullptr;
    RegisterAccount* registerAccount = nullptr;
    const Gateway::IUserGateway* userGateway = nullptr;
    bool registrationWaitsForProfile = false;
    Engine::CompositeDisposable disposables;
};

}  // namespace Korvane::Interactor::Tracking::ProductAnalytics
