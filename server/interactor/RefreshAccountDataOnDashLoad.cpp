/*
 * Answers each dashboard-loaded signal with a profile refresh whose two callbacks are empty, so a
 * failure goes unnoticed here.
 */
#include "server/interactor/RefreshAccountDataOnDashLoad.h"

#include "server/gateway/IUserGateway.h"
#include "server/interactor/LoadDashboard.h"

namespace Korvane::Interactor {

void RefreshAccountDataOnDashLoad::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<LoadDashboard>(), resolve.Get<Gateway::IUserGateway>());
}

void RefreshAccountDataOnDashLoad::Setup(LoadDashboard& dashboard, Gateway::IUserGateway& user) {
    loadDashboard = &dashboard;
    userGateway = &user;
}

void RefreshAccountDataOnDashLoad::Initialize() {
    // AddTo hands the subscription to disposables; Dispose then ends it, and later dashboard loads
    // start no refresh.
    loadDashboard->OnLoaded()
        .Subscribe([this] { userGateway->RefreshAccountData([] {}, [](const std::optional<std::string>&) {}); })
        .AddTo(disposables);
}

}  // namespace Korvane::Interactor
