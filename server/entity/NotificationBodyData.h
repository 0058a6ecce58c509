#pragma once
#include <optional>
#include <string>

#include "engine/json/Guid.h"
#include "server/entity/GameInfoEntity.h"

namespace Korvane::Gateway::Communication::MicroServices {

// One notification of the notification hub. `type` is "Lobby opened", "Game starting", "Game started" or
// "Prize Received"; for a prize, `message` names the finishing position.
struct NotificationBodyData {
    Engine::Guid lobbyId;
    Engine::Guid gameId;  // the contest's id when `game` is missing or has the empty id
    std::optional<Entity::GameInfoEntity> game;
    std::optional<std::string> type;
    std::optional<std::string> message;
    Engine::Guid id;

    // The contest the notification is about.
    const Engine::Guid& ContestId() const { return game && !game->Id().IsEmpty() ? game->Id() : gameId; }
};

}  // namespace Korvane::Gateway::Communication::MicroServices
