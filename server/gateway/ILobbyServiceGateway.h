#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Observable.h"
#include "server/entity/GameInfoEntity.h"
#include "server/entity/JoinedLobbyData.h"

namespace Korvane::Interactor::Communication::MicroServices {

// The contest's lobby over the game hub: joining it and its updates.
class ILobbyServiceGateway {
public:
    using JoinedLobbyData = Gateway::Communication::MicroServices::JoinedLobbyData;
    virtual ~ILobbyServiceGateway() = default;

    // A "Join" reply with status 1 whose lobby is not Closed.
    virtual const Engine::Observable<JoinedLobbyData>& OnLobbyJoined() const = 0;
    // Each "NotifyLobbyStateChanged", whatever its state.
    virtual const Engine::Observable<JoinedLobbyData>& OnLobbyUpdated() const = 0;
    // A refused or failed "Join".
    virtual const Engine::Observable<std::string>& OnErrorReceived() const = 0;
    // The contest is full: from now on both hubs drop every server invocation until the soft reboot.
    virtual const Engine::Observable<uint32_t>& OnFullGameReceived() const = 0;
    // Invokes "Join" on the game hub's current connection; `isJoinMandatory` has no effect.
    virtual void JoinLobby(const Entity::GameInfoEntity& game, bool isJoinMandatory) = 0;
};

}  // namespace Korvane::Interactor::Communication::MicroServices
