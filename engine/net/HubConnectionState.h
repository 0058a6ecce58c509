/*
 * Names the stages of a hub connection and gives each one its text.
 */
#pragma once
#include <string_view>

namespace Engine {

// Where a hub connection stands. The numbers are fixed: gateways compare states by them.
enum class HubConnectionState : int {
    Initial = 0,
    Authenticating = 1,
    Negotiating = 2,
    Redirected = 3,
    Reconnecting = 4,
    Connected = 5,
    CloseInitiated = 6,
    Closed = 7,
};

// The returned views point at string literals, so they stay valid for the whole run of the
// program.
inline std::string_view HubConnectionStateName(HubConnectionState state) {
    switch (state) {
        case HubConnectionState::Initial: return "Initial";
        case HubConnectionState::Authenticating: return "Authenticating";
        case HubConnectionState::Negotiating: return "Negotiating";
        case HubConnectionState::Redirected: return "Redirected";
        case HubConnectionState::Reconnecting: return "Reconnecting";
        case HubConnectionState::Connected: return "Connected";
        case HubConnectionState::CloseInitiated: return "CloseInitiated";
        case HubConnectionState::Closed: return "Closed";
    }
    // Reached only when an integer outside the listed values was cast to the enum, for example 42.
    return "Unknown";
}

}  // namespace Engine
