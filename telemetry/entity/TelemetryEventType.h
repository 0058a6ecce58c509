#pragma once

namespace Korvane::Entity::Telemetry {

// The kind of a reported event; it alone decides which outside services receive it.
enum class TelemetryEventType : int {
    Ui = 0,           // a step of the user or of the client, with at most one named parameter
    Network = 1,      // an outcome of a server call or of the hub connections
    GameState = 2,    // declared; no service receives it
    Action = 3,       // a named action for the analytics and attribution routers
    Correlation = 4,  // a timed operation carrying correlation identifiers
};

}  // namespace Korvane::Entity::Telemetry
