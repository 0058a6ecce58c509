#pragma once
#include <string>
#include <string_view>

namespace Korvane::Entity::Telemetry {

// The rules every text of a telemetry item goes through before it is written.
class TelemetryText {
public:
    // The raw device identifier (when known) becomes its keyed hash wherever it appears; then tokens, secrets
    // and bearer values are masked as in the diagnostic log.
    static std::string Scrub(std::string_view text, std::string_view deviceId);
    // The last `count` characters (code points) of a UTF-8 text; a cut never splits a character. Bytes that
    // are not valid UTF-8 count as they come and are replaced when the JSON is written.
    static std::string LastCharacters(std::string_view text, size_t count);
};

}  // namespace Korvane::Entity::Telemetry
