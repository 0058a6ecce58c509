/*
 * Links the dashboard to the prize gateway from Initialize until Dispose.
 */
#pragma once
#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"

namespace Engine {
class Resolver;
}
namespace Korvane::Interactor {
class LoadDashboard;
}

namespace Korvane::Interactor::Communication {

class IPrizeGateway;

// Every dashboard-loaded signal fetches the won prizes again.
class RefreshPrizesOnDashLoad final : public Engine::Initializable, public Engine::Disposable {
public:
    void Inject(Engine::Resolver& resolve);
    // Both objects are held by address and must outlive the subscription made in Initialize.
    void Setup(IPrizeGateway& gateway, LoadDashboard& dashboard) {
        prizeGateway = &gateway;
        loadDashboard = &dashboard;
    }
    void Initialize() override;
    void Dispose() override { disposables.Dispose(); }

private:
    IPrizeGateway* prizeGateway = nullptr;
    LoadDashboard* loadDashboard = nullptr;
    // Holds the subscription, whose callback captures this object, so Dispose has to run before
    // the object goes away.
    Engine::CompositeDisposable disposables;
};

}  // namespace Korvane::Interactor::Communication
