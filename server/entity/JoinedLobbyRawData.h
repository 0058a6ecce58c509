#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "server/entity/GameInfoRawData.h"

namespace Korvane::Gateway::Communication::MicroServices {

// The lobby payload of a "Join" reply and of "NotifyLobbyStateChanged", as sent.
struct JoinedLobbyRawData {
    std::optional<std::string> state;
    std::optional<GameInfoRawData> game;
    int32_t totalJoinedPlayers = 0;
    std::optional<std::string> playerId;
    std::optional<std::string> gameId;
    std::optional<std::string> lobbyId;
};

}  // namespace Korvane::Gateway::Communication::MicroServices
