#pragma once
#include <cstdint>
#include <span>

namespace Fuzz {

// The PNG and JPEG decoders on hostile bytes, under the limits of a downloaded picture: an error value or
// pixels of the size announced, never more than the limits allow.
class ImageFuzzTarget {
public:
    static void RunPng(std::span<const uint8_t> data);
    static void RunJpeg(std::span<const uint8_t> data);
};

}  // namespace Fuzz
