#pragma once
#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Resolver.h"

namespace Korvane::Gateway {
class IUserGateway;
}

namespace Korvane::Interactor {

class LoadDashboard;

// Reads the profile again on every dashboard-loaded signal; the new record reaches the user gateway's
// stream, so the outcome is not needed here.
class RefreshAccountDataOnDashLoad final : public Engine::Initializable, public Engine::Disposable {
public:
    void Inject(Engine::Resolver& resolve);
    void Setup(LoadDashboard& loadDashboard, Gateway::IUserGateway& userGateway);
    void Initialize() override;
    void Dispose() override { disposables.Dispose(); }

private:
    LoadDashboard* loadDashboard = nullptr;
    Gateway::IUserGateway* userGateway = nullptr;
    Engine::CompositeDisposable disposables;
};

}  // namespace Korvane::Interactor
