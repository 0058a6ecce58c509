/*
 * Tests the codec from both sides: pictures made here must survive encoding and decoding, and
 * damaged bytes must come back as an error value. The damaged inputs are built from valid files
 * that the codec itself encodes, then cut, flipped or given a false size. They feed one
 * parameterised test, so each kind of damage is reported under its own name.
 */
#include "engine/media/ImageCodec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

using Engine::Color32;
using Engine::ImageCodec;
using Engine::Texture;

// A picture with a gradient, a solid block and an alpha ramp, so that channel or row mix-ups show.
Engine::TexturePtr Pattern(int w, int h) {
    // Both sides must be at least 2, since the gradients divide by w - 1 and h - 1. At 64 x 48 red
    // runs from 0 to 255 across, and alpha falls from 255 at the top left to 255 - 110 * 200 / 112
    // = 59 at the bottom right.
    auto t = Texture::Create(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            t->SetPixel(x, y, {uint8_t(x * 255 / (w - 1)), uint8_t(y * 255 / (h - 1)), uint8_t(x < w / 2 ? 200 : 40),
                               uint8_t(255 - (x + y) * 200 / (w + h))});
        }
    }
    return t;
}

TEST(ImageCodec, PngRoundTripKeepsEveryPixelAndAlpha) {
    for (auto [w, h] : {std::pair{1, 1}, std::pair{17, 5}, std::pair{64, 48}}) {
        // A single pixel cannot go through Pattern, which would divide by zero, so it gets four
        // different channel values by hand.
        auto source = w == 1 ? Texture::Create(1, 1) : Pattern(w, h);
        if (w == 1) source->SetPixel(0, 0, {1, 2, 3, 4});
        auto bytes = ImageCodec::EncodePng(*source);
        ASSERT_TRUE(bytes) << w << "x" << h;
        EXPECT_EQ(ImageCodec::Sniff(*bytes), Engine::ImageFormat::Png);
        auto decoded = ImageCodec::Decode(*bytes);
        ASSERT_TRUE(decoded) << decoded.error;
        ASSERT_EQ(decoded.texture->Width(), w);
        ASSERT_EQ(decoded.texture->Height(), h);
        // std::equal walks the length of the source, so the size assertions above must come first
        // to ensure the decoded buffer is as long.
        EXPECT_TRUE(std::equal(source->Pixels().begin(), source->Pixels().end(), decoded.texture->Pixels().begin()))
            << w << "x" << h;
    }
}

TEST(ImageCodec, JpegRoundTripIsCloseAndOpaque) {
    auto source = Pattern(64, 48);
    auto bytes = ImageCodec::EncodeJpeg(*source, 90);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(ImageCodec::Sniff(*bytes), Engine::ImageFormat::Jpeg);
    auto decoded = ImageCodec::Decode(*bytes);
    ASSERT_TRUE(decoded) << decoded.error;
    ASSERT_EQ(decoded.texture->Width(), 64);
    ASSERT_EQ(decoded.texture->Height(), 48);
    // Alpha is left out of the sum because JPEG stores none. The 64 x 48 x 3 = 9216 colour samples
    // may differ by a total of less than 36864, an average below 4 levels.
    long totalError = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            Color32 a = source->GetPixel(x, y);
            Color32 b = decoded.texture->GetPixel(x, y);
            EXPECT_EQ(b.a, 255);
            totalError += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        }
    }
    EXPECT_LT(double(totalError) / (64 * 48 * 3), 4.0);  // lossy, but close at quality 90
}

TEST(ImageCodec, LowerJpegQualityGivesFewerBytes) {
    auto source = Pattern(64, 64);
    auto low = ImageCodec::EncodeJpeg(*source, 10);
    // No quality is given here, so the default is shown to lie between 10 and 100 in file size.
    auto standard = ImageCodec::EncodeJpeg(*source);
    auto high = ImageCodec::EncodeJpeg(*source, 100);
    ASSERT_TRUE(low && standard && high);
    EXPECT_LT(low->size(), standard->size());
    EXPECT_LT(standard->size(), high->size());
}

TEST(ImageCodec, EmptyTextureEncodesToNothing) {
    Texture empty(0, 0);
    EXPECT_FALSE(ImageCodec::EncodePng(empty));
    EXPECT_FALSE(ImageCodec::EncodeJpeg(empty));
}

// Png and Jpeg encode afresh on each call. The table below takes a length from one call and cuts
// the result of another, so encoding the same pattern must give the same bytes each time.
std::vector<uint8_t> Png() { return *ImageCodec::EncodePng(*Pattern(32, 32)); }
std::vector<uint8_t> Jpeg() { return *ImageCodec::EncodeJpeg(*Pattern(32, 32)); }

std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t keep) {
    // The minimum keeps resize from padding with zeros when keep is longer than the file.
    bytes.resize(std::min(keep, bytes.size()));
    return bytes;
}

std::vector<uint8_t> Flip(std::vector<uint8_t> bytes, size_t at) {
    // Inverting all eight bits guarantees a changed byte. The index is not checked, so it must lie
    // inside the buffer.
    bytes[at] ^= 0xFF;
    return bytes;
}

// A PNG header that claims a picture of 100000 x 100000 pixels, with a valid CRC.
std::vector<uint8_t> HugePngHeader() {
    auto bytes = Png();
    // IHDR data starts at byte 16: width, height big-endian.
    const uint32_t side = 100000;
    // The first round writes the width, the second the height. 100000 is 0x000186A0, so each
    // becomes 00 01 86 A0.
    for (int i = 0; i < 2; ++i) {
        bytes[16 + i * 4] = uint8_t(side >> 24);
        bytes[17 + i * 4] = uint8_t(side >> 16);
        bytes[18 + i * 4] = uint8_t(side >> 8);
        bytes[19 + i * 4] = uint8_t(side);
    }
    // CRC over chunk type and data (bytes 12..28).
    uint32_t crc = 0xFFFFFFFFu;
    // The 17 bytes are the 4 of the chunk type and the 13 of IHDR data. Without a fresh checksum a
    // decoder could refuse the header as corrupt, and the claimed size would go untested.
    for (int i = 12; i < 29; ++i) {
        crc ^= bytes[i];
        // Subtracting the low bit from zero gives all ones or all zeros, so the polynomial is
        // applied only when a 1 bit is shifted out.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xFFFFFFFFu;
    bytes[29] = uint8_t(crc >> 24);
    bytes[30] = uint8_t(crc >> 16);
    bytes[31] = uint8_t(crc >> 8);
    bytes[32] = uint8_t(crc);
    return bytes;
}

// A JPEG whose frame header claims 60000 x 60000 pixels.
std::vector<uint8_t> HugeJpegHeader() {
    auto bytes = Jpeg();
    // The search starts after the two-byte start marker. In a frame header two length bytes and
    // one precision byte follow the marker, which puts the height at offsets 5 and 6 and the width
    // at 7 and 8. JPEG headers carry no checksum, so nothing else needs updating.
    for (size_t i = 2; i + 8 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && (bytes[i + 1] == 0xC0 || bytes[i + 1] == 0xC2)) {
            const uint16_t side = 60000;
            bytes[i + 5] = uint8_t(side >> 8);
            bytes[i + 6] = uint8_t(side);
            bytes[i + 7] = uint8_t(side >> 8);
            bytes[i + 8] = uint8_t(side);
            break;
        }
    }
    return bytes;
}

// The bytes are held as a function so that encoding happens when the test runs, not while the test
// table is being registered. The name becomes part of the test name, so it must be unique and made
// of letters, digits or underscores.
struct BadInput {
    std::string name;
    std::function<std::vector<uint8_t>()> bytes;
};

class ImageCodecBadInput : public testing::TestWithParam<BadInput> {};

TEST_P(ImageCodecBadInput, IsAnErrorValueNotACrash) {
    auto bytes = GetParam().bytes();
    auto decoded = ImageCodec::Decode(bytes);
    EXPECT_FALSE(decoded);
    EXPECT_FALSE(decoded.error.empty());
    // The format-specific readers refuse the same bytes too, whatever the signature says.
    EXPECT_FALSE(ImageCodec::DecodePng(bytes));
    EXPECT_FALSE(ImageCodec::DecodeJpeg(bytes));
}

// Offsets follow the PNG layout: 8 bytes are the bare signature, 20 end between width and height,
// and 29 is the first byte of the header checksum. Cutting 16 bytes from the end removes the
// 12-byte end chunk and 4 bytes before it.
INSTANTIATE_TEST_SUITE_P(
    Table, ImageCodecBadInput,
    testing::Values(BadInput{"Empty", [] { return std::vector<uint8_t>{}; }},
                    BadInput{"Text", [] { return std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}; }},
                    BadInput{"PngSignatureOnly", [] { return Cut(Png(), 8); }},
                    BadInput{"PngCutInHeader", [] { return Cut(Png(), 20); }},
                    BadInput{"PngCutInData", [] { return Cut(Png(), Png().size() / 2); }},
                    BadInput{"PngCutInLastChunk", [] { return Cut(Png(), Png().size() - 16); }},
                    BadInput{"PngHeaderCrcBroken", [] { return Flip(Png(), 29); }},
                    BadInput{"PngDataCorrupted", [] { return Flip(Png(), Png().size() / 2); }},
                    BadInput{"PngHugeSize", HugePngHeader},
                    BadInput{"JpegMarkerOnly", [] { return Cut(Jpeg(), 3); }},
                    BadInput{"JpegCutInHeader", [] { return Cut(Jpeg(), 40); }},
                    BadInput{"JpegCutInData", [] { return Cut(Jpeg(), Jpeg().size() * 2 / 3); }},
                    BadInput{"JpegHugeSize", HugeJpegHeader}),
    [](const auto& info) { return info.param.name; });

}  // namespace
