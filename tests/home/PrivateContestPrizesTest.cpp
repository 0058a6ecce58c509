/*
 * Drives RefreshPrivateContestPrizes through a fake prize gateway and checks which prize it picks
 * from the answers of several tenants. The fixture plugs a plain tenant list into the two history
 * callbacks, so a test fills that list, calls RefreshPrizes and then answers the stored callbacks
 * by hand, in whatever order it wants. A recorder counts the announcements, and the log capture
 * shows the paths that announce nothing.
 */
#include <gtest/gtest.h>

#include <map>

#include "home/interactor/IPrizeGateway.h"
#include "home/interactor/RefreshPrivateContestPrizes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StreamRecorder.h"

namespace {

using Korvane::Entity::Prize;
using Korvane::Interactor::Communication::IPrizeGateway;
using Korvane::Interactor::Communication::RefreshPrivateContestPrizes;

// Holds each tenant's request until the test answers it.
class HeldTenantPrizes final : public IPrizeGateway {
public:
    struct Pending {
        std::function<void(const PrizeList&)> onSuccess;
        ErrorCallback onError;
    };
    PrizePtr ActionablePrize() const override { return nullptr; }
    PrizePtr HasUnclaimedWeeklyPrize() override { return nullptr; }
    void RefreshUserPrizes() override {}
    void FindActionablePrize() override {}
    void GetPrizesForSpecificTenant(const std::string& tenantId, std::function<void(const PrizeList&)> onSuccess,
                                    ErrorCallback onError) override {
        // The vector keeps the order of the requests and any repeats, while the map holds one pair
        // of callbacks per tenant, so a second request for the same id replaces the first.
        asked.push_back(tenantId);
        pending[tenantId] = {std::move(onSuccess), std::move(onError)};
    }
    void ClaimPrize(const Prize&, const std::string&, const std::string&, const std::string&, const std::string&,
                    std::function<void()>, ErrorCallback) override {}
    const Engine::Observable<uint32_t>& OnPrizesChanged() const override { return changed; }

    std::vector<std::string> asked;
    std::map<std::string, Pending> pending;
    Engine::Subject<uint32_t> changed;
};

// The defaults give a claimable contest prize. TenantId is left unset, so an id found later on a
// kept prize was filled in after the gateway's answer.
Prize Won(const std::string& id, const std::string& awardedOn, bool pending = false, const char* type = "Contest") {
    Prize prize;
    prize.Id = id;
    prize.PrizeDescription = "Prize " + id;
    prize.AwardedOn = awardedOn;
    prize.Pending = pending;
    prize.Type = type;
    return prize;
}

class PrivateContestPrizes : public ::testing::Test {
protected:
    PrivateContestPrizes() {
        refresh.Setup(gateway);
        // Both callbacks read the list when they are called, so a test can fill it after the
        // fixture is built.
        refresh.tenantHistory.hasTenantHistoryData = [this] { return !tenants.empty(); };
        refresh.tenantHistory.getRecentTenantHistory = [this] { return tenants; };
    }
    ~PrivateContestPrizes() override { refresh.Dispose(); }
    std::string Chosen() const {
        return refresh.PrivateActionablePrize() ? refresh.PrivateActionablePrize()->Id : "none";
    }

    TestSupport::LogCapture log;
    HeldTenantPrizes gateway;
    RefreshPrivateContestPrizes refresh;
    std::vector<std::string> tenants;
    // Declared after refresh because it is built from that object's stream; members are destroyed
    // in reverse, so the recorder goes first.
    TestSupport::StreamRecorder<RefreshPrivateContestPrizes::PrizePtr> changes{refresh.OnPrivatePrizesChanged()};
};

TEST_F(PrivateContestPrizes, WithoutHistoryNothingIsAskedAndNothingEmitted) {
    refresh.RefreshPrizes();
    EXPECT_TRUE(gateway.asked.empty());
    EXPECT_EQ(changes.Count(), 0u);
    EXPECT_TRUE(log.Contains("No saved tenant history data to load."));
}

TEST_F(PrivateContestPrizes, EveryTenantIsAskedAtOnceAndTheLatestClaimableContestPrizeIsChosen) {
    tenants = {"operator-1", "operator-2", "operator-3"};
    refresh.RefreshPrizes();
    EXPECT_EQ(gateway.asked, tenants) << "side by side, in the history's order";

    gateway.pending["operator-2"].onError(std::string("Boom"));
    EXPECT_EQ(changes.Count(), 0u) << "a failing tenant adds nothing";
    EXPECT_TRUE(log.Contains("Error getting prizes for tenant: operator-2, error: Boom"));

    gateway.pending["operator-1"].onSuccess(
        {Won("a", "2026-12-21T18:00:00Z"), Won("b", "2026-12-23T18:00:00Z", true),
         Won("c", "2026-12-24T18:00:00Z", false, "Leaderboard prize")});
    // Prize b is newer but pending and c is newest but of another type, which leaves a.
    EXPECT_EQ(Chosen(), "a");
    gateway.pending["operator-3"].onSuccess({Won("d", "2026-12-22T18:00:00Z"), Won("e", "2026-12-20T18:00:00Z")});
    // Awarded on the 22nd, d beats both a from the 21st and e from the 20th.
    EXPECT_EQ(Chosen(), "d") << "the latest award among claimable contest prizes";
    // Two good answers give two announcements; the failed tenant gave none.
    ASSERT_EQ(changes.Count(), 2u);
    EXPECT_EQ(refresh.PrivateActionablePrize()->TenantId, "operator-3");
    for (const auto& prize : refresh.PrivatePrizes()) EXPECT_FALSE(prize->TenantId.empty());
}

TEST_F(PrivateContestPrizes, OnlyPendingPrizesAnnounceNone) {
    tenants = {"operator-1"};
    refresh.RefreshPrizes();
    gateway.pending["operator-1"].onSuccess({Won("a", "2026-12-21T18:00:00Z", true)});
    // One announcement carrying null differs from no announcement at all, so the count is asserted
    // before the value is read.
    ASSERT_EQ(changes.Count(), 1u);
    EXPECT_EQ(changes.Last(), nullptr);
}

}  // namespace
