/*
 * Maps a status word to GameStatus by a chain of exact, case-sensitive comparisons, so "finished"
 * in lower case falls through to Na.
 */
#include "server/entity/GameStatusText.h"

namespace Korvane::Gateway::Communication::MicroServices {

GameStatus GameStatusText::FromRaw(std::string_view raw) {
    if (raw == "N/A") return GameStatus::Na;
    if (raw == "Not started") return GameStatus::NotStarted;
    if (raw == "Lobby opened") return GameStatus::LobbyOpened;
    if (raw == "Starting") return GameStatus::Starting;
    // Three wordings share one state, so the server's word cannot be recovered from the enum
    // value.
    if (raw == "Started" || raw == "In Progress" || raw == "Match Initialization") return GameStatus::Started;
    if (raw == "Finished") return GameStatus::Finished;
    return GameStatus::Na;
}

}  // namespace Korvane::Gateway::Communication::MicroServices
