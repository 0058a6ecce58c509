/*
 * Ends the session in a fixed order: user data, then the avatar, then a tracking report, and last
 * the account gateway, which takes over the caller's callback.
 */
#include "server/interactor/Logout.h"

#include "server/gateway/IAccountGateway.h"
#include "server/gateway/IAvatarGateway.h"
#include "server/gateway/IUserGateway.h"
#include "telemetry/interactor/ExceptionReporter.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Interactor {

void Logout::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Gateway::IUserGateway>(), resolve.Get<Gateway::IAvatarGateway>(),
          resolve.Get<Gateway::IAccountGateway>(), resolve.Get<Tracking::IReportEvent>());
}

void Logout::Setup(Gateway::IUserGateway& user, Gateway::IAvatarGateway& avatar, Gateway::IAccountGateway& account,
                   Tracking::IReportEvent& events) {
    userGateway = &user;
    avatarGateway = &avatar;
    accountGateway = &account;
    reportEvent = &events;
}

void Logout::LogoutUser(std::function<void()> onSuccess) {
    try {
        userGateway->ClearUserData();
        avatarGateway->ClearAvatar();
        reportEvent->ReportAction("ResetTracking", "Logout");
        // The callback now belongs to the gateway. The try block covers what is thrown before this
        // call returns, not what a callback run later may throw.
        accountGateway->Logout(std::move(onSuccess));
    } catch (const std::exception& e) {
        ExceptionReporter::LogException(e);
    } catch (...) {
        // A thrown object that is not a std::exception has no what(), so the exception pointer is
        // logged instead.
        ExceptionReporter::LogException(std::current_exception());
    }
}

}  // namespace Korvane::Interactor
