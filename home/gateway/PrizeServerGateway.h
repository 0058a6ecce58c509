#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Subject.h"
#include "engine/json/Guid.h"
#include "home/interactor/IPrizeGateway.h"

namespace Engine {
class Resolver;
}
namespace Korvane::Interactor::Communication::MicroServices {
class INotificationServiceGateway;
}

namespace Korvane::Interactor::Leaderboards {
class CachePreviousWeekWall;
}

namespace Korvane::Gateway {

class ApiCaller;

// The player's won prizes under the public tenant, the one prize the dashboard offers (unclaimed contest prizes
// first, then unclaimed weekly ones, then pending ones, the earliest award first in each group), the weekly
// prize's survived count, a private tenant's prizes and the claims. Every "Prize Received" notification fetches
// the list again; the list lives in memory only.
class PrizeServerGateway final : public Interactor::Communication::IPrizeGateway,
                                 public Engine::Initializable,
                                 public Engine::Disposable {
public:
    static constexpr const char* ClaimInstructionsCategoryCustomClaimInstructions = "Custom claim instructions";
    static constexpr const char* ClaimInstructionsCategoryWinnersCompleteTheClaimForm =
        "Winners complete the claim form";
    static constexpr const char* GlobalWallPin = "GLOBAL";

    // One prize of a reply, as sent.
    struct PrizeInfo {
        std::string Status;
        std::optional<Engine::DateTime> AwardedAt;
        std::string PrizePosition;
        std::string PrizeType;
        Engine::Guid PlayerId;
        Engine::Guid HostId;
        int32_t Victories = 0;
        int32_t Matches = 0;
        std::string venueName;
        std::string claimInstruction;
        std::string PrizeDescription;
        std::string PrizeLongDescription;
        std::string PrizeCategory = "Cash";
        Engine::Guid Id;
        int64_t TotalSurvived = 0;
        std::string ClaimInstructionsCategory;
    };
    // The reply of both prize-list requests; none for a body that is no JSON object.
    struct PrizesRetrieved {
        std::optional<std::vector<PrizeInfo>> PrizesInfo;
        static std::optional<PrizesRetrieved> Read(std::string_view body);
    };
    // The reply of the previous-week position request.
    struct SurvivedData {
        std::optional<PrizeInfo> SurvivedInfo;
        static std::optional<SurvivedData> Read(std::string_view body);
    };

    // The player's victories on the stored previous-week global wall, when a wall of this week is stored; none
    // sends the weekly check to the server.
    using StoredPreviousWeekVictories = std::function<std::optional<int32_t>()>;
    // Reads the wall store of the walls page (bound when the container holds one).
    static StoredPreviousWeekVictories StoredGlobalVictories(Interactor::Leaderboards::CachePreviousWeekWall& walls);

    static std::vector<Entity::Prize> Convert(const std::vector<PrizeInfo>& infos);
    // The claim body: {"claimRequestId", "email"} in this order; a missing e-mail is null.
    static std::string ClaimBody(const std::string& prizeId, const std::optional<std::string>& email);

    void Inject(Engine::Resolver& resolve);
    void Setup(ApiCaller& apiCaller, Interactor::Communication::MicroServices::INotificationServiceGateway* notifications);
    void Initialize() override;
    void Dispose() override;

    StoredPreviousWeekVictories storedPreviousWeekVictories;

    PrizePtr ActionablePrize() const override { return actionablePrize; }
    PrizePtr HasUnclaimedWeeklyPrize() override;
    void RefreshUserPrizes() override;
    void FindActionablePrize() override;
    void GetPrizesForSpecificTenant(const std::string& tenantId, std::function<void(const PrizeList&)> onSuccess,
                                    ErrorCallback onError) override;
    void ClaimPrize(const Entity::Prize& prize, const std::string& fullName, const std::string& email,
                    const std::string& phoneNumber, const std::string& instagramName, std::function<void()> onSuccess,
                    ErrorCallback onError) override;
    const Engine::Observable<uint32_t>& OnPrizesChanged() const override { return prizesChanged; }

    void GetSurvivedLastWeekGlobal(std::function<void(int32_t)> onSuccess, ErrorCallback onError);
    const std::vector<PrizePtr>& Prizes() const { return prizes; }

private:
    void ReplacePrizes(std::vector<Entity::Prize> list);

    ApiCaller* api = nullptr;
    Interactor::Communication::MicroServices::INotificationServiceGateway* notifications = nullptr;
    std::vector<PrizePtr> prizes;
    PrizePtr actionablePrize;
    Engine::Subject<uint32_t> prizesChanged;
    Engine::CompositeDisposable disposables;
    Engine::Lifetime life;
};

}  // namespace Korvane::Gateway
