/*
 * Turns a lobby payload as sent into the typed lobby, refusing it when the lobby id given by the
 * caller is missing or does not parse.
 */
#include "server/entity/JoinedLobbyData.h"

namespace Korvane::Gateway::Communication::MicroServices {

LobbyState JoinedLobbyData::LobbyStateFromString(std::string_view raw) {
    if (raw == "Open") return LobbyState::Open;
    if (raw == "Closed") return LobbyState::Closed;
    return LobbyState::Na;
}

std::optional<JoinedLobbyData> JoinedLobbyData::From(const JoinedLobbyRawData& raw,
                                                     const std::optional<std::string>& lobbyId, std::string* error) {
    auto id = lobbyId ? Engine::Guid::Parse(*lobbyId) : std::nullopt;
    if (!id) {
        if (error) *error = lobbyId ? "lobbyId is not a GUID" : "lobbyId is missing";
        return std::nullopt;
    }
    JoinedLobbyData data;
    // A missing state is compared as empty text and so becomes Na, like an unknown one; neither
    // rejects the lobby.
    data.state = LobbyStateFromString(raw.state.value_or(""));
    if (raw.game) data.game = GameInfoData::From(*raw.game);
    data.totalJoinedPlayers = raw.totalJoinedPlayers;
    data.lobbyId = *id;
    return data;
}

}  // namespace Korvane::Gateway::Communication::MicroServices
