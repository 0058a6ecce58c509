/*
 * Prepares telemetry texts by replacing the device id and masking secrets, or by keeping only the
 * end of a long text.
 */
#include "telemetry/entity/TelemetryText.h"

#include "engine/core/Redaction.h"
#include "telemetry/entity/TelemetryDeviceId.h"

namespace Korvane::Entity::Telemetry {

std::string TelemetryText::Scrub(std::string_view text, std::string_view deviceId) {
    std::string out(text);
    if (!deviceId.empty() && out.find(deviceId) != std::string::npos) {
        std::string hash = TelemetryDeviceId::Hash(deviceId);
        size_t pos = 0;
        while ((pos = out.find(deviceId, pos)) != std::string::npos) {
            out.replace(pos, deviceId.size(), hash);
            // Continues after the inserted hash, so the replacement itself is never searched.
            pos += hash.size();
        }
    }
    return Engine::Redaction::MaskSecrets(out);
}

std::string TelemetryText::LastCharacters(std::string_view text, size_t count) {
    size_t seen = 0;
    size_t pos = text.size();
    while (pos > 0) {
        size_t start = pos - 1;
        // Step back over continuation bytes to the lead byte of this character (at most three of them).
        size_t steps = 0;
        while (start > 0 && steps < 3 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
            --start;
            ++steps;
        }
        // Tested before the character is taken, so a count of 0 gives "". With "añb" and 2, pos
        // goes from 4 to 3 to 1, leaving "ñb".
        if (seen == count) break;
        ++seen;
        pos = start;
    }
    return std::string(text.substr(pos));
}

}  // namespace Korvane::Entity::Telemetry
