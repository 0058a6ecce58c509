/*
 * Points ApiCaller at the tenant id held in ApplicationSettings, once in Initialize and again on
 * each LoadDashboard signal. Setup must run before Initialize, which uses all three pointers
 * without a null check.
 */
#include "home/interactor/SetPublicTenantIdOnAppStartedOrDashboardLoaded.h"

#include "server/gateway/ApiCaller.h"
#include "server/interactor/ApplicationSettings.h"
#include "server/interactor/LoadDashboard.h"

namespace Korvane::Interactor {

void SetPublicTenantIdOnAppStartedOrDashboardLoaded::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Gateway::ApiCaller>(), resolve.Get<ApplicationSettings>(), resolve.Get<LoadDashboard>());
}

void SetPublicTenantIdOnAppStartedOrDashboardLoaded::Setup(Gateway::ApiCaller& api, const ApplicationSettings& s,
                                                           LoadDashboard& dashboard) {
    apiCaller = &api;
    settings = &s;
    loadDashboard = &dashboard;
}

void SetPublicTenantIdOnAppStartedOrDashboardLoaded::Initialize() {
    SetPublicTenant();
    // The subscription captures this, so it is kept in disposables, which Dispose releases.
    loadDashboard->OnLoaded().Subscribe([this](uint32_t) { SetPublicTenant(); }).AddTo(disposables);
}

void SetPublicTenantIdOnAppStartedOrDashboardLoaded::SetPublicTenant() {
    // The id is read from settings at each call, not cached here.
    apiCaller->SetCurrentTenantId(settings->PublicTenantId());
}

}  // namespace Korvane::Interactor
