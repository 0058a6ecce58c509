#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Subject.h"
#include "home/entity/Prize.h"

namespace Engine {
class Resolver;
}

namespace Korvane::Interactor::Communication {

class IPrizeGateway;

// The claimable prize among the prizes won under the private contests joined lately: every tenant of the
// recent history is asked at once, and after each answer the latest-awarded claimable contest prize is chosen
// and announced (none included). A tenant that fails adds nothing; the others still count.
class RefreshPrivateContestPrizes final : public Engine::Initializable, public Engine::Disposable {
public:
    using PrizePtr = std::shared_ptr<Entity::Prize>;

    // The tenants of the private contests joined lately. The private-contest history keeps them; until it is
    // bound here there is no history, and a refresh only logs that.
    struct TenantHistory {
        std::function<bool()> hasTenantHistoryData;
        std::function<std::vector<std::string>()> getRecentTenantHistory;
    };

    void Inject(Engine::Resolver& resolve);
    void Setup(IPrizeGateway& gateway) { prizeGateway = &gateway; }
    void Initialize() override {}
    void Dispose() override {
        disposables.Dispose();
        life.End();
    }

    TenantHistory tenantHistory;

    void RefreshPrizes();
    const Engine::Observable<PrizePtr>& OnPrivatePrizesChanged() const { return privatePrizesChanged; }
    const PrizePtr& PrivateActionablePrize() const { return privateActionablePrize; }
    const std::vector<PrizePtr>& PrivatePrizes() const { return *privatePrizes; }

private:
    void ChoosePrivatePrize();

    IPrizeGateway* prizeGateway = nullptr;
    // Answers land in the list that is current when they arrive.
    std::shared_ptr<std::vector<PrizePtr>> privatePrizes = std::make_shared<std::vector<PrizePtr>>();
    PrizePtr privateActionablePrize;
    Engine::Subject<PrizePtr> privatePrizesChanged;
    Engine::CompositeDisposable disposables;
    Engine::Lifetime life;
};

}  // namespace Korvane::Interactor::Communication
