#pragma once

namespace Korvane::Gateway::Communication::MicroServices {

// The state of a contest's lobby.
enum class LobbyState : int { Na = 0, Open = 1, Closed = 2 };

}  // namespace Korvane::Gateway::Communication::MicroServices
