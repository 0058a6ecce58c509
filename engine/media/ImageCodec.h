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

// Picture bytes decoded into RGBA8 pixels, rows top to bottom, or an error text. It holds no texture, so a
// decode may run away from the main thread and hand its pixels over.
struct DecodedPixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    std::string error;

    explicit operator bool() const { return width > 0 && height > 0; }
};

// What a decode may cost, chosen by the picture's use: its size on each side and in all, and (JPEG) the number
// of scans, each of which is a pass over the whole picture.
struct DecodeLimits {
    int maxSide = 16384;
    int64_t maxPixels = int64_t(8192) * 8192;
    int maxScans = 40;
};

enum class ImageFormat { Unknown, Png, Jpeg };

// PNG and JPEG reading and writing. Damaged, truncated or unknown bytes give an error value, never a crash;
// pictures larger than the limits of their use (at most MaxSide on a side and MaxPixels in all) are refused
// before any pixel memory is taken, so a few hostile header bytes cannot ask for gigabytes, and a JPEG of more
// scans than the limits allow is refused as soon as the first scan past them starts, so a small file cannot
// ask for minutes of work.
class ImageCodec {
public:
    static constexpr int MaxSide = DecodeLimits{}.maxSide;
    static constexpr int64_t MaxPixels = DecodeLimits{}.maxPixels;
    static constexpr int MaxJpegScans = DecodeLimits{}.maxScans;
    static constexpr int DefaultJpegQuality = 75;
    // An avatar is shown a few hundred pixels wide: 2048 on a side is plenty.
    static constexpr DecodeLimits Avatar{2048, int64_t(2048) * 2048, MaxJpegScans};
    // A downloaded picture that fills at most the screen (a contest's background or lobby picture).
    static constexpr DecodeLimits ScreenPicture{4096, int64_t(4096) * 4096, MaxJpegScans};

    static ImageFormat Sniff(std::span<const uint8_t> bytes);

    // By the leading signature: PNG or JPEG.
    static DecodedImage Decode(std::span<const uint8_t> bytes, const DecodeLimits& limits = {});
    static DecodedImage DecodePng(std::span<const uint8_t> bytes, const DecodeLimits& limits = {});
    static DecodedImage DecodeJpeg(std::span<const uint8_t> bytes, const DecodeLimits& limits = {});
    // The same decodes without making a texture: safe on any thread.
    static DecodedPixels DecodePixels(std::span<const uint8_t> bytes, const DecodeLimits& limits = {});
    static DecodedImage ToImage(DecodedPixels pixels);

    // RGBA, 8 bits a channel. Nothing for an empty texture.
    static std::optional<std::vector<uint8_t>> EncodePng(const Texture& texture);
    // Colour only (JPEG has no alpha); quality 1..100.
    static std::optional<std::vector<uint8_t>> EncodeJpeg(const Texture& texture,
                                                         int quality = DefaultJpegQuality);

    static bool SizeAllowed(int64_t width, int64_t height, const DecodeLimits& limits = {});
};

}  // namespace Engine
