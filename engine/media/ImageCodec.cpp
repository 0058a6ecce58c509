/*
 * Turns PNG and JPEG bytes into RGBA pixels or textures, and textures back into bytes. Decoding
 * takes two stages: a format decoder yields DecodedPixels, then ToImage wraps them in a texture,
 * so the first stage can be used alone. PNG is handled here through libpng's simplified interface,
 * while JPEG work goes to JpegCodec, which calls back into SizeAllowed and ToImage. Failures
 * travel as values: an error text when decoding, nullopt when encoding.
 */
#include "engine/media/ImageCodec.h"

#include <png.h>

#include <cstring>

#include "engine/media/JpegCodec.h"

namespace Engine {

namespace {
constexpr uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Width and height stay 0, which is what makes the result test false; the text alone does not.
DecodedPixels PngFailure(std::string text) {
    DecodedPixels failed;
    failed.error = "PNG: " + std::move(text);
    return failed;
}

// libpng's simplified interface keeps its error jumps inside the library and reports failure as a return
// value with a message, so no longjmp ever crosses our frames.
DecodedPixels DecodePngPixels(std::span<const uint8_t> bytes, const DecodeLimits& limits) {
    if (bytes.empty()) {
        DecodedPixels failed;
        failed.error = "no image bytes";
        return failed;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        std::string error = image.message;
        png_image_free(&image);
        return PngFailure(error);
    }
    // Only the header has been read so far, so an oversized picture is refused before the resize
    // below takes memory for it.
    if (!ImageCodec::SizeAllowed(image.width, image.height, limits)) {
        png_image_free(&image);
        return PngFailure("picture too large");
    }
    // Must be set before PNG_IMAGE_SIZE, which derives the buffer size from it; libpng then
    // converts grey, palette or 16-bit pictures to four bytes a pixel.
    image.format = PNG_FORMAT_RGBA;
    DecodedPixels out;
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        std::string error = image.message;
        png_image_free(&image);
        return PngFailure(error);
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    png_image_free(&image);
    return out;
}

}  // namespace

// The caller's limits can tighten the class-wide caps but not raise them. Sides are checked before
// they are multiplied, so the 64-bit product cannot overflow. With default limits 16384 x 4096 is
// exactly 67108864 pixels and passes; 16384 x 4097 does not.
bool ImageCodec::SizeAllowed(int64_t width, int64_t height, const DecodeLimits& limits) {
    return width > 0 && height > 0 && width <= limits.maxSide && height <= limits.maxSide &&
           width * height <= limits.maxPixels && width <= MaxSide && height <= MaxSide && width * height <= MaxPixels;
}

// Each length check comes before its bytes are read, so short or empty input ends as Unknown.
ImageFormat ImageCodec::Sniff(std::span<const uint8_t> bytes) {
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), pngSignature, 8) == 0) return ImageFormat::Png;
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return ImageFormat::Jpeg;
    return ImageFormat::Unknown;
}

DecodedPixels ImageCodec::DecodePixels(std::span<const uint8_t> bytes, const DecodeLimits& limits) {
    switch (Sniff(bytes)) {
        case ImageFormat::Png:
            return DecodePngPixels(bytes, limits);
        case ImageFormat::Jpeg:
            return JpegCodec::DecodePixels(bytes, limits);
        case ImageFormat::Unknown:
            break;
    }
    DecodedPixels failed;
    failed.error = bytes.empty() ? "no image bytes" : "not a PNG or JPEG image";
    return failed;
}

DecodedImage ImageCodec::ToImage(DecodedPixels pixels) {
    if (!pixels) return {nullptr, pixels.error.empty() ? "no picture" : std::move(pixels.error)};
    return {Texture::Create(pixels.width, pixels.height, std::move(pixels.rgba)), {}};
}

DecodedImage ImageCodec::Decode(std::span<const uint8_t> bytes, const DecodeLimits& limits) {
    return ToImage(DecodePixels(bytes, limits));
}

// Skips Sniff, so bytes of another format come back as a libpng error.
DecodedImage ImageCodec::DecodePng(std::span<const uint8_t> bytes, const DecodeLimits& limits) {
    return ToImage(DecodePngPixels(bytes, limits));
}

DecodedImage ImageCodec::DecodeJpeg(std::span<const uint8_t> bytes, const DecodeLimits& limits) {
    return ToImage(JpegCodec::DecodePixels(bytes, limits));
}

std::optional<std::vector<uint8_t>> ImageCodec::EncodePng(const Texture& texture) {
    if (texture.Empty()) return std::nullopt;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(texture.Width());
    image.height = static_cast<png_uint_32>(texture.Height());
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    const auto pixels = texture.Pixels();
    // With no output buffer, libpng only reports the size needed; the second call does the
    // writing.
    if (!png_image_write_get_memory_size(image, size, 0, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    // The write call stores the byte count it really produced in size, so the buffer is cut to
    // that.
    out.resize(size);
    png_image_free(&image);
    return out;
}

std::optional<std::vector<uint8_t>> ImageCodec::EncodeJpeg(const Texture& texture, int quality) {
    return JpegCodec::Encode(texture, quality);
}

}  // namespace Engine
