/*
 * Listens to signals from sign-in, tenant, lobby, match and game hub, and republishes what they
 * reveal as named text properties on one subject. The Inject methods only store pointers and the
 * id reader; OnInjected then subscribes to the signals that are present, so it has to come after
 * them. Handlers mostly ignore the signal's payload and read the current state from a gateway,
 * then pass through Register, which drops absent values. The sources are borrowed, not owned, and
 * subscriptions last until Dispose.
 */
#include "telemetry/interactor/RegisterTelemetryProperty.h"

#include "engine/net/IHubConnection.h"
#include "server/entity/JoinedLobbyData.h"
#include "server/entity/MatchContextData.h"
#include "server/gateway/ApiCaller.h"
#include "server/gateway/GameHubGateway.h"
#include "server/gateway/IActiveGameInfoGateway.h"
#include "server/gateway/ILobbyServiceGateway.h"
#include "server/gateway/IMatchServiceGateway.h"
#include "server/gateway/IUserGateway.h"
#include "server/interactor/LoginUser.h"

namespace Korvane::Interactor::Tracking::Telemetry {

void RegisterTelemetryProperty::Inject(Engine::Resolver& resolve) {
    using namespace Communication::MicroServices;
    // These four come from Get and not TryGet, as the sign-in and tenant properties and the
    // contest lookup build on them.
    Inject(&resolve.Get<LoginUser>().OnLoggedIn(), &resolve.Get<Gateway::IUserGateway>(),
           &resolve.Get<Gateway::ApiCaller>().OnSetCurrentTenantId(), &resolve.Get<IActiveGameInfoGateway>());
    // The hub gateways may not be bound in a container that has no game hub; the other properties still work.
    auto* lobby = resolve.TryGet<ILobbyServiceGateway>();
    auto* match = resolve.TryGet<IMatchServiceGateway>();
    auto* gameHub = resolve.TryGet<Gateway::Communication::MicroServices::GameHubGateway>();
    // Each missing gateway turns into a null signal, which OnInjected skips. The reader captures
    // the gateway pointer and asks for the id only when called, so every connection reports the id
    // current at that moment rather than one taken at injection.
    InjectHubSignals(lobby ? &lobby->OnLobbyJoined() : nullptr, match ? &match->OnMatchFound() : nullptr,
                     gameHub ? &gameHub->OnConnected() : nullptr, [gameHub]() -> std::optional<std::string> {
                         // Both the gateway and its hub can be null; the absent id then ends in
                         // Register without being published.
                         if (!gameHub || !gameHub->Hub()) return std::nullopt;
                         return gameHub->Hub()->ConnectionId();
                     });
}

void RegisterTelemetryProperty::Inject(const Engine::Observable<uint32_t>* signedIn,
                                       const Gateway::IUserGateway* users,
                                       const Engine::Observable<std::string>* tenant,
                                       const IActiveGameInfoGateway* active) {
    // Null is accepted for each pointer: a missing signal is not subscribed to, and a missing
    // gateway makes its handler return early.
    loggedIn = signedIn;
    userGateway = users;
    tenantSet = tenant;
    activeGame = active;
}

void RegisterTelemetryProperty::InjectHubSignals(
    const Engine::Observable<Gateway::Communication::MicroServices::JoinedLobbyData>* joined,
    const Engine::Observable<Gateway::Communication::MicroServices::MatchContextData>* found,
    const Engine::Observable<uint32_t>* connected, std::function<std::optional<std::string>()> connectionId) {
    lobbyJoined = joined;
    matchFound = found;
    gameHubConnected = connected;
    gameHubConnectionId = std::move(connectionId);
}

// Subscriptions are added without clearing earlier ones, so this belongs once after each
// injection; a second call would publish each property twice per signal.
void RegisterTelemetryProperty::OnInjected() {
    if (loggedIn) loggedIn->Subscribe([this] { RegisterSignedInPlayer(); }).AddTo(subscriptions);
    if (tenantSet) {
        tenantSet->Subscribe([this](const std::string& tenantId) { Register("TenantId", tenantId); })
            .AddTo(subscriptions);
    }
    // The lobby record itself is not read: "GameId" is the active contest's id.
    if (lobbyJoined) lobbyJoined->Subscribe([this] { RegisterGameIdOfActiveGame(); }).AddTo(subscriptions);
    // Unlike the lobby and sign-in handlers, this one takes its value from the signal itself, so
    // it needs no gateway.
    if (matchFound) {
        matchFound->Subscribe([this](const Gateway::Communication::MicroServices::MatchContextData& match) {
                      RegisterMatchId(match.id);
                  })
            .AddTo(subscriptions);
    }
    if (gameHubConnected) {
        // The signal's number is not used. An empty reader counts as an absent id, since calling
        // an empty std::function would throw.
        gameHubConnected
            ->Subscribe([this] { RegisterConnectionId(gameHubConnectionId ? gameHubConnectionId() : std::nullopt); })
            .AddTo(subscriptions);
    }
}

void RegisterTelemetryProperty::Dispose() { subscriptions.Dispose(); }

void RegisterTelemetryProperty::Register(const std::string& propertyName, const std::optional<std::string>& value) {
    // Only an absent value is dropped; an empty string counts as present and is published. For
    // example, "TenantId" with "t1" emits one property, and with no value emits none.
    if (!value) return;
    onRegisterProperty.OnNext(TelemetricProperty{propertyName, *value});
}

void RegisterTelemetryProperty::RegisterSignedInPlayer() {
    const auto* user = userGateway && userGateway->User() ? &*userGateway->User() : nullptr;
    // Without a gateway or a user record nothing is published, so subscribers are not told to
    // clear the values of an earlier player.
    if (!user) return;
    Register("PlayerId", user->PlayerId);
    Register("UserId", user->UserId);
    Register("Username", user->DisplayName);
}

void RegisterTelemetryProperty::RegisterGameIdOfActiveGame() {
    // A lobby can be joined while no contest is active; "GameId" is then not published, and an id
    // sent earlier is not withdrawn.
    if (!activeGame || !activeGame->Game()) return;
    Register("GameId", activeGame->Game()->Id().ToString());
}

void RegisterTelemetryProperty::RegisterMatchId(const Engine::Guid& matchId) { Register("MatchId", matchId.ToString()); }

void RegisterTelemetryProperty::RegisterConnectionId(const std::optional<std::string>& connectionId) {
    Register("ConnectionId", connectionId);
}

}  // namespace Korvane::Interactor::Tracking::Telemetry
