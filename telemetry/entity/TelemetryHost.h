#pragma once
#include <string>
#include <string_view>

namespace Korvane::Entity::Telemetry {

// Where the telemetry ingestion service lives: a deployment value, set once at start (tests point it at the
// loopback server). Error lines that name this domain never become telemetry items themselves.
class TelemetryHost {
public:
    static constexpr std::string_view DefaultDomain = "telemetry.korvane.app";
    static const std::string& TelemetryDomain();
    static void SetTelemetryDomain(std::string domain);
    // "https://" + domain + "/v2/track"
    static std::string TelemetryEndpoint();
};

}  // namespace Korvane::Entity::Telemetry
