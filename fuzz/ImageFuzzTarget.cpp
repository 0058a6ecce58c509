#include "fuzz/ImageFuzzTarget.h"

#include <algorithm>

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

}  // namespace

void ImageFuzzTarget::RunPng(std::span<const uint8_t> data) {
    auto pixels = Engine::ImageCodec::DecodePixels(data, Limits);
    CheckPixels(pixels);
    if (Engine::ImageCodec::Sniff(data) == Engine::ImageFormat::Png) PngRoundTrip(pixels);
    auto image = Engine::ImageCodec::DecodePng(data, Limits);
    FuzzCheck::That(static_cast<bool>(image) == (Engine::ImageCodec::Sniff(data) == Engine::ImageFormat::Png &&
                                                 static_cast<bool>(pixels)),
                    "the PNG decoder and the sniffing decoder agree");
}

void ImageFuzzTarget::RunJpeg(std::span<const uint8_t> data) {
    auto pixels = Engine::JpegCodec::DecodePixels(data, Limits);
    CheckPixels(pixels);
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
