#pragma once
#include "engine/net/HubConnectionState.h"

namespace Korvane::Gateway {

// The hub client's connection state as the hub gateways expose it: Initial 0, Authenticating 1, Negotiating 2,
// Redirected 3, Reconnecting 4, Connected 5, CloseInitiated 6, Closed 7. The gateways compare states by these
// numbers, so the engine's own numbering is used as it is.
using HubConnectionState = Engine::HubConnectionState;
using Engine::HubConnectionStateName;

}  // namespace Korvane::Gateway
