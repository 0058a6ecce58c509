#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/Guid.h"
#include "server/entity/GameInfoData.h"
#include "server/entity/JoinedLobbyRawData.h"
#include "server/entity/LobbyState.h"

namespace Korvane::Gateway::Communication::MicroServices {

// A lobby as the contest screens use it. The lobby id is the one the caller names (the joined contest's lobby for
// a "Join" reply, the payload's own for an update), never read from the payload's other members.
struct JoinedLobbyData {
    LobbyState state = LobbyState::Na;
    std::optional<GameInfoData> game;
    int32_t totalJoinedPlayers = 0;
    Engine::Guid lobbyId;

    // None, with the reason in `error`, when the lobby id text is not a GUID.
    static std::optional<JoinedLobbyData> From(const JoinedLobbyRawData& raw, const std::optional<std::string>& lobbyId,
                                               std::string* error = nullptr);
    // "Open" -> Open, "Closed" -> Closed, anything else -> Na (exact comparison).
    static LobbyState LobbyStateFromString(std::string_view raw);
};

}  // namespace Korvane::Gateway::Communication::MicroServices
