/*
 * Declares the gateway between a contest's lobby and the listeners that follow it. Callers start a
 * join with JoinLobby and learn the outcome through the observables, not through a return value.
 * The joined, updated, error and full-game signals are subjects owned by the gateway and exposed
 * for listening only. The collaborator pointers start out null, so wiring through Inject or Setup
 * comes before any other use.
 */
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resolver.h"
#include "engine/core/Subject.h"
#include "server/entity/MessageData.h"
#include "server/gateway/ILobbyServiceGateway.h"

namespace Korvane::Interactor::Tracking {
class IReportEvent;
}
namespace Korvane::Gateway {
class IUserGateway;
}

namespace Korvane::Gateway::Communication::MicroServices {

class GameHubGateway;
class NotificationServiceGateway;

// Joins the contest's lobby ("Join") and passes on the lobby updates ("NotifyLobbyStateChanged"). Log lines carry
// "[Lobby] ".
class LobbyServiceGateway final : public Interactor::Communication::MicroServices::ILobbyServiceGateway,
                                  public Engine::Initializable,
                                  public Engine::Disposable {
public:
    static constexpr const char* JoinMethod = "Join";
    static constexpr const char* LobbyUpdateMethod = "NotifyLobbyStateChanged";

    void Inject(Engine::Resolver& resolve);
    void Setup(IUserGateway& userGateway, GameHubGateway& gameHubGateway,
               NotificationServiceGateway& notificationServiceGateway, Interactor::Tracking::IReportEvent& reportEvent);
    void Initialize() override;
    // Drops what was added to disposables and nothing else; the subjects and the collaborator
    // pointers stay as they are.
    void Dispose() override { disposables.Dispose(); }

    // The getters hand out a const Observable view of a member, so subscribers can listen but not
    // raise the signal, and the reference is good only while the gateway lives.
    const Engine::Observable<JoinedLobbyData>& OnLobbyJoined() const override { return lobbyJoined; }
    const Engine::Observable<JoinedLobbyData>& OnLobbyUpdated() const override { return lobbyUpdated; }
    const Engine::Observable<std::string>& OnErrorReceived() const override { return errorReceived; }
    const Engine::Observable<uint32_t>& OnFullGameReceived() const override { return onFullGameReceived; }
    void JoinLobby(const Entity::GameInfoEntity& game, bool isJoinMandatory) override;

private:
    void HandleJoinReply(const Entity::GameInfoEntity& game, const std::string& replyText);
    void HandleJoinFailure(const std::string& text);
    void HandleMessage(const MessageData& message);

    // Not owned: the objects handed to Setup have to outlive this gateway.
    IUserGateway* userGateway = nullptr;
    GameHubGateway* gameHubGateway = nullptr;
    NotificationServiceGateway* notificationServiceGateway = nullptr;
    Interactor::Tracking::IReportEvent* reportEvent = nullptr;
    Engine::Subject<JoinedLobbyData> lobbyJoined;
    Engine::Subject<JoinedLobbyData> lobbyUpdated;
    Engine::Subject<std::string> errorReceived;
    Engine::Subject<uint32_t> onFullGameReceived;
    Engine::CompositeDisposable disposables;
    // Declared last, so it is destroyed first, while the subjects above still exist.
    Engine::Lifetime life;
};

}  // namespace Korvane::Gateway::Communication::MicroServices
