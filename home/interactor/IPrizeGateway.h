#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Observable.h"
#include "home/entity/Prize.h"

namespace Korvane::Interactor::Communication {

// The won-prize service: the public list with the prize the dashboard offers, the weekly prize waiting for the
// player, a private tenant's prizes and the claims.
class IPrizeGateway {
public:
    // Records are shared: a screen may keep one that a newer list no longer holds, and a late answer (the
    // weekly prize's survived count) still lands on the record it was asked for.
    using PrizePtr = std::shared_ptr<Entity::Prize>;
    using PrizeList = std::vector<Entity::Prize>;
    using ErrorCallback = std::function<void(const std::optional<std::string>& error)>;

    virtual ~IPrizeGateway() = default;

    // The prize the dashboard offers for claiming, or none.
    virtual PrizePtr ActionablePrize() const = 0;
    // The first claimable weekly prize (with its Survived filled, or filled later by a request), or none.
    virtual PrizePtr HasUnclaimedWeeklyPrize() = 0;
    virtual void RefreshUserPrizes() = 0;
    virtual void FindActionablePrize() = 0;
    virtual void GetPrizesForSpecificTenant(const std::string& tenantId, std::function<void(const PrizeList&)> onSuccess,
                                            ErrorCallback onError) = 0;
    // Only the prize's id and the e-mail are sent; the other texts stay on the device.
    virtual void ClaimPrize(const Entity::Prize& prize, const std::string& fullName, const std::string& email,
                            const std::string& phoneNumber, const std::string& instagramName,
                            std::function<void()> onSuccess, ErrorCallback onError) = 0;
    // 0 after each list refresh.
    virtual const Engine::Observable<uint32_t>& OnPrizesChanged() const = 0;
};

}  // namespace Korvane::Interactor::Communication
