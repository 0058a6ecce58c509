/*
 * Gathers prizes tenant by tenant and reduces them to one. RefreshPrizes sends one gateway request
 * per recent tenant; each success adds to the shared list and runs ChoosePrivatePrize, which
 * sorts, picks and emits. One refresh can therefore emit several times, and the pick may change as
 * further answers come in.
 */
#include "home/interactor/RefreshPrivateContestPrizes.h"

#include <algorithm>

#include "engine/core/Resolver.h"
#include "engine/core/TaggedLog.h"
#include "home/interactor/IPrizeGateway.h"

namespace Korvane::Interactor::Communication {

namespace {
constexpr Engine::TaggedLog ClassLog{"RefreshPrivateContestPrizes"};
}

void RefreshPrivateContestPrizes::Inject(Engine::Resolver& resolve) { Setup(resolve.Get<IPrizeGateway>()); }

void RefreshPrivateContestPrizes::RefreshPrizes() {
    // The first test covers an unbound function, since calling an empty std::function throws.
    if (!tenantHistory.hasTenantHistoryData || !tenantHistory.hasTenantHistoryData()) {
        ClassLog.Warning("No saved tenant history data to load.");
        return;
    }
    const std::vector<std::string> tenants =
        tenantHistory.getRecentTenantHistory ? tenantHistory.getRecentTenantHistory() : std::vector<std::string>{};
    // Replaced before the loop, so that an answer delivered during the request itself already
    // lands in the new list.
    privatePrizes = std::make_shared<std::vector<PrizePtr>>();
    for (const std::string& tenantId : tenants) {
        prizeGateway->GetPrizesForSpecificTenant(
            tenantId,
            life.Guard([this, tenantId](const IPrizeGateway::PrizeList& list) {
                ClassLog.Info("Success getting prizes for tenant: " + tenantId);
                for (const auto& prize : list) {
                    // The answered list is const, so each prize is copied before its tenant is
                    // stamped on it.
                    auto held = std::make_shared<Entity::Prize>(prize);
                    held->TenantId = tenantId;
                    privatePrizes->push_back(std::move(held));
                }
                ChoosePrivatePrize();
            }),
            life.Guard([tenantId](const std::optional<std::string>& error) {
                ClassLog.Error("Error getting prizes for tenant: " + tenantId + ", error: " + error.value_or(""));
            }));
    }
}

void RefreshPrivateContestPrizes::ChoosePrivatePrize() {
    privateActionablePrize = nullptr;
    auto& list = *privatePrizes;
    std::stable_sort(list.begin(), list.end(),
                     [](const PrizePtr& a, const PrizePtr& b) { return a->AwardedDate() < b->AwardedDate(); });
    // The list ascends by award date and the loop has no break, so the last match wins: with
    // prizes of days 3, 5 and 9, where day 9 is not claimable, day 5 is chosen.
    for (const auto& prize : list) {
        if (prize->IsLeaderboardPrize() || prize->GetStatus() != Entity::Status::Claimable) continue;
        ClassLog.Info("Found claimable prize: " + prize->PrizeDescription + ", venue: " + prize->VenueName);
        privateActionablePrize = prize;
    }
    privatePrizesChanged.OnNext(privateActionablePrize);
}

}  // namespace Korvane::Interactor::Communication
