#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The standard base64 alphabet with "=" padding, as pictures travel inside JSON texts.
class Base64 {
public:
    static std::string Encode(std::span<const uint8_t> bytes);
    // The bytes of a padded base64 text; nullopt for any other character or a length that is not a multiple of 4.
    static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
};

}  // namespace Engine
