#include "telemetry/interactor/RegisterTelemetryProperty.h"

#include "contest/gateway/IActiveGameInfoGateway.h"
#include "server/gateway/ApiCaller.h"
#include "server/gateway/IUserGateway.h"
#include "server/interactor/LoginUser.h"

namespace Korvane::Interactor::Tracking::Telemetry {

void RegisterTelemetryProperty::Inject(Engine::Resolver& resolve) {
    Inject(&resolve.Get<LoginUser>().OnLoggedIn(), &resolve.Get<Gateway::IUserGateway>(),
           &resolve.Get<Gateway::ApiCaller>().OnSetCurrentTenantId(), &resolve.Get<IActiveGameInfoGateway>());
}

void RegisterTelemetryProperty::Inject(const Engine::Observable<uint32_t>* signedIn,
                                       const Gateway::IUserGateway* users,
                                       const Engine::Observable<std::string>* tenant,
                                       const IActiveGameInfoGateway* active) {
    loggedIn = signedIn;
    userGateway = users;
    tenantSet = tenant;
    activeGame = active;
}

void RegisterTelemetryProperty::OnInjected() {
    if (loggedIn) loggedIn->Subscribe([this] { RegisterSignedInPlayer(); }).AddTo(subscriptions);
    if (tenantSet) {
        tenantSet->Subscribe([this](const std::string& tenantId) { Register("TenantId", tenantId); })
            .AddTo(subscriptions);
    }
}

void RegisterTelemetryProperty::Dispose() { subscriptions.Dispose(); }

void RegisterTelemetryProperty::Register(const std::string& propertyName, const std::optional<std::string>& value) {
    if (!value) return;
    onRegisterProperty.OnNext(TelemetricProperty{propertyName, *value});
}

void RegisterTelemetryProperty::RegisterSignedInPlayer() {
    const auto* user = userGateway && userGateway->User() ? &*userGateway->User() : nullptr;
    if (!user) return;
    Register("PlayerId", user->PlayerId);
    Register("UserId", user->UserId);
    Register("Username", user->DisplayName);
}

void RegisterTelemetryProperty::RegisterGameIdOfActiveGame() {
    if (!activeGame || !activeGame->Game()) return;
    Register("GameId", activeGame->Game()->Id().ToString());
}

void RegisterTelemetryProperty::RegisterMatchId(const Engine::Guid& matchId) { Register("MatchId", matchId.ToString()); }

void RegisterTelemetryProperty::RegisterConnectionId(const std::optional<std::string>& connectionId) {
    Register("ConnectionId", connectionId);
}

}  // namespace Korvane::Interactor::Tracking::Telemetry
