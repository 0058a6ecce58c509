/*
 * Forwards the hand type and both callbacks to the account settings gateway; the number is passed
 * on without a range check or a local copy.
 */
#include "server/interactor/SetHandType.h"

#include "server/gateway/IAccountSettingsGateway.h"

namespace Korvane::Interactor {

void SetHandType::Inject(Engine::Resolver& resolve) { Setup(resolve.Get<Gateway::IAccountSettingsGateway>()); }

void SetHandType::Set(int handType, std::function<void()> onSuccess,
                      std::function<void(const std::optional<std::string>&)> onError) {
    gateway->SetHandType(handType, std::move(onSuccess), std::move(onError));
}

}  // namespace Korvane::Interactor
