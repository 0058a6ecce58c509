/*
 * Forwards a claim to the gateway given in Setup, with no check and no state of its own.
 */
#include "home/interactor/ClaimPrize.h"

#include "engine/core/Resolver.h"
#include "home/interactor/IPrizeGateway.h"

namespace Korvane::Interactor::Communication {

void ClaimPrize::Inject(Engine::Resolver& resolve) { Setup(resolve.Get<IPrizeGateway>()); }

void ClaimPrize::Claim(const Entity::Prize& prize, const std::string& fullName, const std::string& email,
                       const std::string& phoneNumber, const std::string& instagramName,
                       std::function<void()> onSuccess, ErrorCallback onError) {
    // The callbacks were taken by value and are not used again here, so they are moved instead of
    // copied.
    prizeGateway->ClaimPrize(prize, fullName, email, phoneNumber, instagramName, std::move(onSuccess),
                             std::move(onError));
}

}  // namespace Korvane::Interactor::Communication
