#pragma once

namespace Korvane::Gateway::Communication::MicroServices {

// The state of a contest as the servers report it.
enum class GameStatus : int { Na = 0, NotStarted = 1, LobbyOpened = 2, Starting = 3, Started = 4, Finished = 5 };

}  // namespace Korvane::Gateway::Communication::MicroServices
