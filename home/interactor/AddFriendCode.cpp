/*
 * Submits a friend code and, once it is accepted, has the account data read again before success
 * is announced. Observers of added hear of it first, then the caller's onSuccess; a refused code
 * goes to onFailure alone. Setup or Inject has to run before Add, and Dispose ends the Lifetime
 * that guards the callbacks.
 */
#include "home/interactor/AddFriendCode.h"

#include "server/gateway/IAccountSettingsGateway.h"
#include "server/gateway/IUserGateway.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Interactor::Communication {

void AddFriendCode::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Gateway::IAccountSettingsGateway>(), resolve.Get<Gateway::IUserGateway>(),
          resolve.Get<Tracking::IReportEvent>());
}

void AddFriendCode::Setup(Gateway::IAccountSettingsGateway& gateway, Gateway::IUserGateway& users,
                          Tracking::IReportEvent& report) {
    // Only the addresses are kept, so the three objects must outlive this one.
    accountSettingsGateway = &gateway;
    userGateway = &users;
    reportEvent = &report;
}

void AddFriendCode::Dispose() {
    disposables.Dispose();
    life.End();
}

void AddFriendCode::Add(const std::string& otherDisplayName, std::function<void()> onSuccess,
                        std::function<void(const std::optional<std::string>&)> onFailure) {
    accountSettingsGateway->AddFriendCode(
        otherDisplayName,
        life.Guard([this, onSuccess] {
            // An accepted code stays accepted whatever the profile read answers.
            auto done = life.Guard([this, onSuccess] {
                added.OnNext(0);
                if (onSuccess) onSuccess();
            });
            userGateway->RefreshAccountData(done, [done](const std::optional<std::string>&) mutable { done(); });
            // Reported for an accepted code only, and whatever the outcome of the refresh, since
            // it does not depend on done.
            reportEvent->Report(std::string(RewardEvent), Entity::Telemetry::TelemetryEventType::Ui);
        }),
        life.Guard([onFailure](const std::optional<std::string>& error) {
            if (onFailure) onFailure(error);
        }));
}

}  // namespace Korvane::Interactor::Communication
