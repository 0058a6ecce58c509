#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// A 128-bit identifier written as hyphenated lower-case hexadecimal text.
class Guid {
public:
    Guid() = default;
    // Accepts "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" (any case, optionally in braces) or 32 hex digits.
    static std::optional<Guid> Parse(std::string_view text);
    static Guid NewGuid();
    static const Guid& Empty();

    std::string ToString() const;     // hyphenated, lower case
    std::string ToHexString() const;  // 32 digits, no hyphens
    bool IsEmpty() const;
    bool operator==(const Guid&) const = default;
    bool operator<(const Guid& other) const { return bytes < other.bytes; }

private:
    std::array<uint8_t, 16> bytes{};
};

// Correlation ids: 32 lower-case hexadecimal digits without hyphens.
class CorrelationId {
public:
    static std::string New();
};

}  // namespace Engine
