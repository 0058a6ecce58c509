/*
 * Hands the player's marketing choice to the account settings gateway and reports a telemetry
 * event from the gateway's first callback when the choice was to agree. Setup has to run before
 * Set, which uses both pointers directly.
 */
#include "server/interactor/SetMarketingMessages.h"

#include "server/gateway/IAccountSettingsGateway.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Interactor {

void SetMarketingMessages::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Gateway::IAccountSettingsGateway>(), resolve.Get<Tracking::IReportEvent>());
}

void SetMarketingMessages::Setup(Gateway::IAccountSettingsGateway& g, Tracking::IReportEvent& events) {
    gateway = &g;
    reportEvent = &events;
}

void SetMarketingMessages::Set(bool agree, std::function<void(const std::optional<std::string>&)> onFailure) {
    gateway->SetMarketingMessagesConsent(
        agree,
        [this, agree] {
            // The choice is captured by value, so the callback still knows it after Set has
            // returned; withdrawing consent sends no event.
            if (agree) reportEvent->Report("SU-MarketingMessageOn", Entity::Telemetry::TelemetryEventType::Ui);
        },
        std::move(onFailure));
}

}  // namespace Korvane::Interactor
