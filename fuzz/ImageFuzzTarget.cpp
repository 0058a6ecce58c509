/*
 * Decodes the input as PNG or JPEG under small limits, checks the result's shape, then encodes the
 * picture and decodes it once more. PNG has to come back identical, while JPEG, being lossy, only
 * has to keep its size. Sniff decides which comparisons apply, because the general decoder picks
 * its format from the bytes.
 */
#include "fuzz/ImageFuzzTarget.h"

#include <algorithm>
#include <vector>

#include <zlib.h>

#include "engine/media/ImageCodec.h"
#include "engine/media/JpegCodec.h"
#include "fuzz/FuzzCheck.h"

namespace Fuzz {
namespace {

// Small limits keep each run fast; the checks against them are the same as against the real ones.
constexpr Engine::DecodeLimits Limits{1024, int64_t(512) * 512, 12};

void CheckPixels(const Engine::DecodedPixels& pixels) {
    if (!pixels) {
        FuzzCheck::That(!pixels.error.empty(), "a refused picture says why");
        return;
    }
    FuzzCheck::That(pixels.error.empty(), "a decoded picture has no error");
    // Both the sides and the area count: 1024 by 256 is exactly 262144 pixels and passes, while
    // 1024 by 512 has allowed sides but too many pixels. The product is widened to 64 bits before
    // multiplying.
    FuzzCheck::That(pixels.width <= Limits.maxSide && pixels.height <= Limits.maxSide &&
                        int64_t(pixels.width) * pixels.height <= Limits.maxPixels,
                    "a decoded picture is within the limits");
    FuzzCheck::That(pixels.rgba.size() == size_t(pixels.width) * size_t(pixels.height) * 4,
                    "a decoded picture has four bytes for every pixel");
}

// A decoded picture written as PNG reads back pixel for pixel.
void PngRoundTrip(const Engine::DecodedPixels& pixels) {
    if (!pixels) return;
    auto texture = Engine::Texture::Create(pixels.width, pixels.height, pixels.rgba);
    auto png = Engine::ImageCodec::EncodePng(*texture);
    FuzzCheck::That(png.has_value(), "a decoded picture can be written as PNG");
    if (!png) return;
    auto back = Engine::ImageCodec::DecodePixels(*png, Limits);
    FuzzCheck::That(back.width == pixels.width && back.height == pixels.height && back.rgba == pixels.rgba,
                    "a picture written as PNG reads back unchanged");
}

// The same bytes with every complete chunk's checksum made right, so that mutations reach the decoding of the
// chunks instead of stopping at the first checksum.
std::vector<uint8_t> WithChunkChecksums(std::span<const uint8_t> data) {
    std::vector<uint8_t> out(data.begin(), data.end());
    // Skips the eight-byte PNG signature. Shorter input never enters the loop and comes back
    // unchanged.
    size_t at = 8;
    // Twelve bytes are the least a chunk takes: length, type and checksum, four each. This
    // condition also keeps the subtraction below from wrapping.
    while (at + 12 <= out.size()) {
        const uint32_t length = uint32_t(out[at]) << 24 | uint32_t(out[at + 1]) << 16 | uint32_t(out[at + 2]) << 8 | out[at + 3];
        // A chunk that claims more data than is left ends the walk, and the rest stays as it was.
        if (length > out.size() - at - 12) break;
        // The checksum covers type and data but not the length. For a 13-byte header chunk at 8 it
        // runs over 17 bytes from 12, is stored at 29, and the next chunk starts at 33.
        const uLong crc = crc32(0L, out.data() + at + 4, static_cast<uInt>(length + 4));
        uint8_t* sum = out.data() + at + 8 + length;
        sum[0] = uint8_t(crc >> 24);
        sum[1] = uint8_t(crc >> 16);
        sum[2] = uint8_t(crc >> 8);
        sum[3] = uint8_t(crc);
        at += 12 + length;
    }
    return out;
}

void Png(std::span<const uint8_t> data) {
    auto pixels = Engine::ImageCodec::DecodePixels(data, Limits);
    CheckPixels(pixels);
    if (Engine::ImageCodec::Sniff(data) == Engine::ImageFormat::Png) PngRoundTrip(pixels);
    auto image = Engine::ImageCodec::DecodePng(data, Limits);
    // Bytes of another format may decode well through the sniffing decoder, yet DecodePng must
    // still refuse them.
    FuzzCheck::That(static_cast<bool>(image) == (Engine::ImageCodec::Sniff(data) == Engine::ImageFormat::Png &&
                                                 static_cast<bool>(pixels)),
                    "the PNG decoder and the sniffing decoder agree");
}

}  // namespace

void ImageFuzzTarget::RunPng(std::span<const uint8_t> data) {
    Png(data);
    // The raw bytes went first, so refusals over a wrong checksum are exercised too.
    if (Engine::ImageCodec::Sniff(data) == Engine::ImageFormat::Png) Png(WithChunkChecksums(data));
}

void ImageFuzzTarget::RunJpeg(std::span<const uint8_t> data) {
    auto pixels = Engine::JpegCodec::DecodePixels(data, Limits);
    CheckPixels(pixels);
    // The general decoder would choose another path for bytes that do not sniff as JPEG, so the
    // two results are compared only when they do.
    if (pixels && Engine::ImageCodec::Sniff(data) == Engine::ImageFormat::Jpeg) {
        auto again = Engine::ImageCodec::DecodePixels(data, Limits);
        FuzzCheck::That(again.rgba == pixels.rgba, "a JPEG decodes the same every time");
        // Written again as JPEG, a decoded picture stays a readable picture of the same size.
        auto texture = Engine::Texture::Create(pixels.width, pixels.height, pixels.rgba);
        auto jpeg = Engine::JpegCodec::Encode(*texture, 75);
        FuzzCheck::That(jpeg.has_value(), "a decoded picture can be written as JPEG");
        if (jpeg) {
            auto back = Engine::JpegCodec::DecodePixels(*jpeg, Limits);
            FuzzCheck::That(back.width == pixels.width && back.height == pixels.height,
                            "a picture written as JPEG reads back at its size");
        }
    }
}

}  // namespace Fuzz
