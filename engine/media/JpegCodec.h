#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/media/ImageCodec.h"

namespace Engine {

// JPEG through libjpeg-turbo. The library reports errors by longjmp; that jump is confined to plain C
// helpers in JpegCodec.cpp that hold no object with a destructor, and the results are moved into C++ objects
// only after the jump can no longer happen.
class JpegCodec {
public:
    static DecodedImage Decode(std::span<const uint8_t> bytes, const DecodeLimits& limits = {});
    // No texture is made: safe on any thread.
    static DecodedPixels DecodePixels(std::span<const uint8_t> bytes, const DecodeLimits& limits = {});
    static std::optional<std::vector<uint8_t>> Encode(const Texture& texture, int quality);
};

}  // namespace Engine
