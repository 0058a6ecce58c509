/*
 * Computes the keyed hash as hexadecimal text. HMAC writes the raw digest and its length, 32 bytes
 * for SHA-256, and the loop turns each byte into two digits; a failed call gives an empty string.
 */
#include "telemetry/entity/TelemetryDeviceId.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace Korvane::Entity::Telemetry {

std::string TelemetryDeviceId::Hash(std::string_view deviceId, std::string_view appKey) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), appKey.data(), static_cast<int>(appKey.size()),
              reinterpret_cast<const unsigned char*>(deviceId.data()), deviceId.size(), digest, &length)) {
        return {};  // never the identifier itself
    }
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0xA7 becomes "a7".
        out += Hex[digest[i] >> 4];
        out += Hex[digest[i] & 0x0F];
    }
    return out;
}

}  // namespace Korvane::Entity::Telemetry
