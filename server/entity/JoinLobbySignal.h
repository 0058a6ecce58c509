#pragma once
#include "engine/json/Guid.h"

namespace Korvane::Gateway::Communication::MicroServices {

// The argument of "Join". Written with the member names as declared here ("PlayerId", unlike the other
// signals), GUIDs as hyphenated text.
struct JoinLobbySignal {
    Engine::Guid PlayerId;
    Engine::Guid GameId;
    Engine::Guid LobbyId;
};

}  // namespace Korvane::Gateway::Communication::MicroServices
