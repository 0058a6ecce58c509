#pragma once
#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Resolver.h"

namespace Korvane::Gateway {
class ApiCaller;
}

namespace Korvane::Interactor {
class ApplicationSettings;
class LoadDashboard;

// The way back to the public tenant: requests go out under it from the start of the app-wide container, and
// again from every dashboard-loaded signal (a private contest's join switches to its own tenant until then).
class SetPublicTenantIdOnAppStartedOrDashboardLoaded final : public Engine::Initializable, public Engine::Disposable {
public:
    void Inject(Engine::Resolver& resolve);
    void Setup(Gateway::ApiCaller& apiCaller, const ApplicationSettings& settings, LoadDashboard& loadDashboard);
    void Initialize() override;
    void Dispose() override { disposables.Dispose(); }

private:
    void SetPublicTenant();

    Gateway::ApiCaller* apiCaller = nullptr;
    const ApplicationSettings* settings = nullptr;
    LoadDashboard* loadDashboard = nullptr;
    Engine::CompositeDisposable disposables;
};

}  // namespace Korvane::Interactor
