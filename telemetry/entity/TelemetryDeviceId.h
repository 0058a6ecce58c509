#pragma once
#include <string>
#include <string_view>

namespace Korvane::Entity::Telemetry {

// The device identifier is the player's sign-in credential, so telemetry never carries it: it carries a
// stable one-way hash of it, keyed per app (HMAC-SHA256 of the identifier under the app's key, 64 lower-case
// hexadecimal digits). The same device gives the same text in every item and run; the identifier cannot be
// read back from it, and another app's key gives an unrelated text.
class TelemetryDeviceId {
public:
    // The key of this app (a deployment value, not a secret).
    static constexpr std::string_view DefaultAppKey = "korvane-client-telemetry";

    static std::string Hash(std::string_view deviceId, std::string_view appKey = DefaultAppKey);
};

}  // namespace Korvane::Entity::Telemetry
