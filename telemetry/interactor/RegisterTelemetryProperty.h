#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Resolver.h"
#include "engine/core/Subject.h"
#include "engine/json/Guid.h"
#include "telemetry/interactor/IRegisterTelemetryProperty.h"

namespace Korvane::Gateway {
class IUserGateway;
}
namespace Korvane::Interactor {
class IActiveGameInfoGateway;
}
namespace Korvane::Gateway::Communication::MicroServices {
struct JoinedLobbyData;
struct MatchContextData;
}  // namespace Korvane::Gateway::Communication::MicroServices

namespace Korvane::Interactor::Tracking::Telemetry {

// Publishes the context properties as they become known: "PlayerId", "UserId" and "Username" at every
// sign-in, "TenantId" at every setting of the current tenant, "GameId" at every lobby join, "MatchId" at every
// battle found and "ConnectionId" at every game-hub connection. A property is registered only when its signal
// fires after the set-up; nothing is read back at start.
class RegisterTelemetryProperty final : public IRegisterTelemetryProperty, public Engine::Disposable {
public:
    void Inject(Engine::Resolver& resolve);
    void Inject(const Engine::Observable<uint32_t>* loggedIn, const Gateway::IUserGateway* userGateway,
                const Engine::Observable<std::string>* tenantSet, const IActiveGameInfoGateway* activeGame);
    // The three game-hub signals: a lobby joined, a battle found, the game hub connected (with a reader of the
    // connection id it negotiated). Any of them may be absent.
    void InjectHubSignals(const Engine::Observable<Gateway::Communication::MicroServices::JoinedLobbyData>* lobbyJoined,
                          const Engine::Observable<Gateway::Communication::MicroServices::MatchContextData>* matchFound,
                          const Engine::Observable<uint32_t>* gameHubConnected,
                          std::function<std::optional<std::string>()> gameHubConnectionId);
    // Subscribes, right after injection.
    void OnInjected();
    void Dispose() override;

    void Register(const std::string& propertyName, const std::optional<std::string>& value) override;
    const Engine::Observable<TelemetricProperty>& OnRegisterProperty() const override { return onRegisterProperty; }

    // The handlers of the hub signals.
    // "GameId": the active contest's id, when there is one (the lobby record itself is not read).
    void RegisterGameIdOfActiveGame();
    // "MatchId": the battle's id.
    void RegisterMatchId(const Engine::Guid& matchId);
    // "ConnectionId": the id the game hub connection negotiated.
    void RegisterConnectionId(const std::optional<std::string>& connectionId);
    // "PlayerId", "UserId", "Username" from the signed-in player's record.
    void RegisterSignedInPlayer();

private:
    const Engine::Observable<uint32_t>* loggedIn = nullptr;
    const Gateway::IUserGateway* userGateway = nullptr;
    const Engine::Observable<std::string>* tenantSet = nullptr;
    const IActiveGameInfoGateway* activeGame = nullptr;
    const Engine::Observable<Gateway::Communication::MicroServices::JoinedLobbyData>* lobbyJoined = nullptr;
    const Engine::Observable<Gateway::Communication::MicroServices::MatchContextData>* matchFound = nullptr;
    const Engine::Observable<uint32_t>* gameHubConnected = nullptr;
    std::function<std::optional<std::string>()> gameHubConnectionId;
    Engine::Subject<TelemetricProperty> onRegisterProperty;
    Engine::CompositeDisposable subscriptions;
};

}  // namespace Korvane::Interactor::Tracking::Telemetry
