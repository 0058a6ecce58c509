/*
 * Passes registration and name checks to the account gateway. Only the success of a registration
 * is wrapped: it sets the global flag, sends the signals and reports, and then calls the caller's
 * onSuccess. Failures go straight to the caller's handler.
 */
#include "server/interactor/RegisterAccount.h"

#include "engine/core/TaggedLog.h"
#include "frame/entity/GameFlags.h"
#include "server/gateway/IAccountGateway.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Interactor {

namespace {
constexpr Engine::TaggedLog ClassLog{"RegisterAccount"};
}  // namespace

using Entity::Telemetry::TelemetryEventType;

void RegisterAccount::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Gateway::IAccountGateway>(), resolve.Get<Tracking::IReportEvent>());
}

void RegisterAccount::Setup(Gateway::IAccountGateway& account, Tracking::IReportEvent& events) {
    accountGateway = &account;
    reportEvent = &events;
}

void RegisterAccount::Register(const std::string& deviceId, const std::string& password,
                               const std::string& displayName, bool marketingMessages, int defaultAvatarId,
                               std::shared_ptr<const Engine::Texture> avatar, const std::string& friendCode,
                               int handType, std::function<void()> onSuccess, OnError onError) {
    // The lambda takes its own copy of friendCode, because the reference parameter may be gone
    // when the answer arrives.
    accountGateway->Register(
        deviceId, password, displayName, marketingMessages, defaultAvatarId, std::move(avatar), friendCode, handType,
        [this, friendCode, onSuccess = std::move(onSuccess)] {
            // Set before the signal, so that a listener woken by it already reads the flag as
            // true.
            Entity::GameFlags::Registered = true;
            registered.OnNext(0);
            // An empty code skips both reports and the second signal. Any other text counts as
            // used once the registration has succeeded.
            if (!friendCode.empty()) {
                reportEvent->Report("SU-ReferralComplete", TelemetryEventType::Ui);
                reportEvent->Report("CompleteGetGoldenLives", TelemetryEventType::Ui);
                usedFriendCode.OnNext(0);
            }
            // The callback is optional, and calling an empty std::function would throw. It runs
            // last, after the signals have gone out.
            if (onSuccess) onSuccess();
        },
        std::move(onError));
}

void RegisterAccount::CheckUniqueUsername(const std::string& username,
                                          std::function<void(const Entity::ValidateDisplayNameResponse&)> onSuccess,
                                          OnError onFailure) {
    ClassLog.Info("Checking unique username: " + username);
    accountGateway->CheckIfUniqueUsername(username, std::move(onSuccess), std::move(onFailure));
}

}  // namespace Korvane::Interactor
