/*
 * Deletes the account first and touches local data only in the success callback, which clears the
 * user and avatar and then signs out. That callback uses this object's gateways, so the object
 * must still exist when the answer arrives.
 */
#include "server/interactor/DeleteUser.h"

#include "server/gateway/IAccountGateway.h"
#include "server/gateway/IAvatarGateway.h"
#include "server/gateway/IUserGateway.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Interactor {

void DeleteUser::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Gateway::IUserGateway>(), resolve.Get<Gateway::IAvatarGateway>(),
          resolve.Get<Gateway::IAccountGateway>(), resolve.Get<Tracking::IReportEvent>());
}

void DeleteUser::Setup(Gateway::IUserGateway& user, Gateway::IAvatarGateway& avatar,
                       Gateway::IAccountGateway& account, Tracking::IReportEvent& events) {
    userGateway = &user;
    avatarGateway = &avatar;
    accountGateway = &account;
    reportEvent = &events;
}

void DeleteUser::Delete(std::function<void()> onSuccess,
                        std::function<void(const std::optional<std::string>&)> onFailure) {
    accountGateway->DeleteUser(
        [this, onSuccess = std::move(onSuccess)] {
            reportEvent->ReportAction("ResetTracking", "PS-UserDeleteComplete");
            userGateway->ClearUserData();
            avatarGateway->ClearAvatar();
            // The caller's onSuccess goes to the logout call, so it is not run directly when the
            // deletion succeeds. onFailure was given to the deletion alone and does not cover this
            // step.
            accountGateway->Logout(onSuccess);
        },
        std::move(onFailure));
}

}  // namespace Korvane::Interactor
