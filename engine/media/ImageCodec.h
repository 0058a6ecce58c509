#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/media/Texture.h"

namespace Engine {

// The outcome of decoding picture bytes: a texture, or an error text saying why not.
struct DecodedImage {
    TexturePtr texture;
    std::string error;

    explicit operator bool() const { return texture != nullptr; }
};

enum class ImageFormat { Unknown, Png, Jpeg };

// PNG and JPEG reading and writing. Damaged, truncated or unknown bytes give an error value, never a crash;
// pictures larger than MaxSide on a side or MaxPixels in all are refused before any pixel memory is taken,
// so a few hostile header bytes cannot ask for gigabytes.
class ImageCodec {
public:
    static constexpr int MaxSide = 16384;
    static constexpr int64_t MaxPixels = int64_t(8192) * 8192;
    static constexpr int DefaultJpegQuality = 75;

    static ImageFormat Sniff(std::span<const uint8_t> bytes);

    // By the leading signature: PNG or JPEG.
    static DecodedImage Decode(std::span<const uint8_t> bytes);
    static DecodedImage DecodePng(std::span<const uint8_t> bytes);
    static DecodedImage DecodeJpeg(std::span<const uint8_t> bytes);

    // RGBA, 8 bits a channel. Nothing for an empty texture.
    static std::optional<std::vector<uint8_t>> EncodePng(const Texture& texture);
    // Colour only (JPEG has no alpha); quality 1..100.
    static std::optional<std::vector<uint8_t>> EncodeJpeg(const Texture& texture,
                                                         int quality = DefaultJpegQuality);

    static bool SizeAllowed(int64_t width, int64_t height);
};

}  // namespace Engine
