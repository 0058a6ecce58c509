#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Resolver.h"
#include "telemetry/gateway/IInstallAttribution.h"

namespace Korvane::Gateway {
class IPushNotificationsGateway;
}

namespace Korvane::Interactor {

class RegisterAccount;

// The only class that calls the install-attribution library: a few contest moments and the registration as
// event tokens, and the device's push token for uninstall tracking. The library is started from the
// configuration that Setup builds, so its callbacks log what it did behind "[Attribution] ".
class SendEventsToAttribution final : public Engine::Initializable, public Engine::Disposable {
public:
    // The push library's question for the device's ids: it answers with the push user id and the push token
    // (none when the device is not registered for push notifications).
    using AskDeviceIds =
        std::function<void(std::function<void(const std::optional<std::string>&, const std::optional<std::string>&)>)>;

    void Inject(Engine::Resolver& resolve);
    void Setup(Gateway::IInstallAttribution& attribution, RegisterAccount* registerAccount, std::string appToken,
               std::vector<std::pair<std::string, std::string>> eventTokens);
    // The push subscription's side: where the device's ids come from. Its OnSubscribed signal calls
    // TryToSendPushTokenForUninstallTracking.
    void SetPushDeviceIds(AskDeviceIds ask) { askDeviceIds = std::move(ask); }
    // The subscription whose OnSubscribed sends the push token again (listened to from Initialize on).
    void SetPushSubscription(Gateway::IPushNotificationsGateway* gateway) { pushSubscription = gateway; }

    void Initialize() override;
    void Dispose() override;

    void Setup();
    void SendJoinButtonClicked();
    void OnShowFindingOpponent();
    void OnShowEliminated();
    void OnShowWon();
    void TryToSendPushTokenForUninstallTracking();

    void AttributionChangedCallback(const std::vector<std::pair<std::string, std::string>>& attribution);
    void EventSuccessCallback(const Gateway::IInstallAttribution::Outcome& outcome);
    void EventFailureCallback(const Gateway::IInstallAttribution::Outcome& outcome);
    void SessionSuccessCallback(const Gateway::IInstallAttribution::Outcome& outcome);
    void SessionFailureCallback(const Gateway::IInstallAttribution::Outcome& outcome);
    void DeferredDeeplinkCallback(const std::optional<std::string>& deeplink);

    const Gateway::IInstallAttribution::Configuration& Configuration() const { return configuration; }

private:
    void Log(const std::string& message);
    void LogWarning(const std::string& message);
    void Track(const char* occasion);
    void LogMembers(const Gateway::IInstallAttribution::Outcome& outcome, bool withEventMembers);

    Gateway::IInstallAttribution* attribution = nullptr;
    std::unique_ptr<Gateway::IInstallAttribution> ownAttribution;  // the journal, when the platform binds none
    RegisterAccount* registerAccount = nullptr;
    std::string appToken;
    std::vector<std::pair<std::string, std::string>> eventTokens;  // occasion -> token
    Gateway::IInstallAttribution::Configuration configuration;
    AskDeviceIds askDeviceIds;
    Gateway::IPushNotificationsGateway* pushSubscription = nullptr;
    Engine::CompositeDisposable disposables;
};

}  // namespace Korvane::Interactor
