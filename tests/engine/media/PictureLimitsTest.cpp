// What a hostile picture may cost: scans and pixels by use, and decoding away from the main thread.
#include <gtest/gtest.h>

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <jpeglib.h>
// clang-format on

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "engine/media/ImageCodec.h"
#include "engine/media/PictureDecoder.h"
#include "tests/support/TestLoop.h"

namespace {

using Engine::DecodeLimits;
using Engine::ImageCodec;
using Clock = std::chrono::steady_clock;

// A valid progressive JPEG of noise, written with the scan script given (none: the library's own progression).
std::vector<uint8_t> ProgressiveJpeg(int width, int height, const std::vector<jpeg_scan_info>& script) {
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    // A fixed seed makes the same noise on each run. Noise also leaves detail at all frequencies,
    // so the many scans have real data to carry.
    std::mt19937 random(7);
    for (auto& b : rgb) b = static_cast<uint8_t>(random());
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The error handler has to be in place before the compressor is created. The library's
    // standard handler exits the process on a fatal error, so an invalid scan script would end the
    // whole test program.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0 the library allocates the output itself and grows it as
    // needed. The caller must free it.
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the component count and colour space set above, and they clear any
    // scan script, so the script is installed afterwards.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    if (script.empty()) {
        jpeg_simple_progression(&info);
    } else {
        // The library keeps only this pointer, so the script must stay alive until compression has
        // finished.
        info.scan_info = script.data();
        info.num_scans = static_cast<int>(script.size());
    }
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline, which is what ends the loop.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = rgb.data() + static_cast<size_t>(info.next_scanline) * width * 3;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Destroying the compressor does not release the memory output, so it is copied here and then
    // freed.
    std::vector<uint8_t> bytes(out, out + size);
    std::free(out);
    return bytes;
}

// Every coefficient of every component in a scan of its own, each in two bit passes: 380 scans, all valid.
std::vector<jpeg_scan_info> ManyScans() {
    std::vector<jpeg_scan_info> script;
    // A scan entry gives the component count, the component indexes, the first and last
    // coefficient, and the previous and current bit position. These two scans send the DC values
    // of all components without their lowest bit, then that bit. They come first because
    // progressive JPEG needs DC before AC.
    script.push_back({3, {0, 1, 2, 0}, 0, 0, 0, 1});
    script.push_back({3, {0, 1, 2, 0}, 0, 0, 1, 0});
    for (int pass = 0; pass < 2; ++pass) {
        for (int component = 0; component < 3; ++component) {
            // AC scans may hold only one component. Pass 0 sends each coefficient without its
            // lowest bit and pass 1 adds it, so the passes must stay in this order. That is 2 x 3
            // x 63 = 378 scans, plus the two for DC.
            for (int k = 1; k < 64; ++k) script.push_back({1, {component, 0, 0, 0}, k, k, pass, 1 - pass});
        }
    }
    return script;
}

// Overwrites the size in the first frame header and leaves the scan data as it was. Both sides
// must fit in 16 bits: 16384 is written as 40 00 and 4096 as 10 00.
std::vector<uint8_t> WithFrameSize(std::vector<uint8_t> bytes, int width, int height) {
    for (size_t i = 2; i + 8 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && (bytes[i + 1] == 0xC0 || bytes[i + 1] == 0xC2)) {
            bytes[i + 5] = uint8_t(height >> 8);
            bytes[i + 6] = uint8_t(height);
            bytes[i + 7] = uint8_t(width >> 8);
            bytes[i + 8] = uint8_t(width);
            break;
        }
    }
    return bytes;
}

TEST(PictureLimits, AJpegOfManyScansIsRefusedAtTheScanLimitAndOrdinaryProgressionReads) {
    auto many = ProgressiveJpeg(512, 512, ManyScans());
    auto ordinary = ProgressiveJpeg(512, 512, {});
    // Timing starts after both files are encoded, so the limit below measures only the refusal.
    auto started = Clock::now();
    auto refused = ImageCodec::DecodePixels(many);
    auto took = Clock::now() - started;
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.error.find("more than " + std::to_string(ImageCodec::MaxJpegScans) + " scans"),
              std::string::npos)
        << refused.error;
    EXPECT_LT(took, std::chrono::milliseconds(800));
    // The same file with room for its scans reads: the limit, not the file, refused it.
    DecodeLimits roomy;
    // 400 leaves room for the 380 scans of the file.
    roomy.maxScans = 400;
    EXPECT_TRUE(ImageCodec::DecodePixels(many, roomy));
    auto read = ImageCodec::Decode(ordinary);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.texture->Width(), 512);
}

TEST(PictureLimits, PixelsAreCappedByThePicturesUse) {
    struct Case {
        const char* name;
        int width;
        int height;
        bool asAvatar;
        bool asScreenPicture;
        bool asAnyPicture;
    } cases[] = {
        {"an avatar", 512, 512, true, true, true},
        {"the avatar edge", 2048, 2048, true, true, true},
        {"a screen background", 1440, 3200, false, true, true},
        {"a poster", 8000, 8000, false, false, true},
        {"the scan bomb's frame", 16384, 4096, false, false, true},
        {"too wide for anything", 20000, 10, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ImageCodec::SizeAllowed(c.width, c.height, ImageCodec::Avatar), c.asAvatar) << c.name;
        EXPECT_EQ(ImageCodec::SizeAllowed(c.width, c.height, ImageCodec::ScreenPicture), c.asScreenPicture) << c.name;
        EXPECT_EQ(ImageCodec::SizeAllowed(c.width, c.height), c.asAnyPicture) << c.name;
    }
    // A small file whose frame claims the bomb's size is refused as an avatar before any scan is read.
    auto bomb = WithFrameSize(ProgressiveJpeg(64, 64, ManyScans()), 16384, 4096);
    auto started = Clock::now();
    auto avatar = ImageCodec::DecodePixels(bomb, ImageCodec::Avatar);
    EXPECT_LT(Clock::now() - started, std::chrono::milliseconds(100));
    EXPECT_FALSE(avatar);
    EXPECT_NE(avatar.error.find("too large"), std::string::npos) << avatar.error;
    // At 30,000 pixels this is far smaller in area than an allowed 512 x 512 avatar, so its width
    // of 3000 is what rules it out.
    auto png = ImageCodec::EncodePng(*Engine::Texture::Create(3000, 10));
    ASSERT_TRUE(png);
    EXPECT_FALSE(ImageCodec::DecodePixels(*png, ImageCodec::Avatar));
    EXPECT_TRUE(ImageCodec::DecodePixels(*png));
}

class PictureDecoderTest : public ::testing::Test {
protected:
    // Frames until done() holds, for at most two seconds of real time (the worker runs on real time).
    bool FramesUntil(const std::function<bool()>& done) {
        // Each round sleeps a millisecond to give the worker real time, then runs one frame so
        // that finished pictures can be delivered. The condition is tested first, so no frame runs
        // if it already holds.
        auto started = Clock::now();
        while (!done()) {
            if (Clock::now() - started > std::chrono::seconds(2)) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            loop.Frames(1);
        }
        return true;
    }

    TestSupport::TestLoop loop;
};

TEST_F(PictureDecoderTest, PicturesAreDecodedAwayAndHandedBackOnTheMainThreadInOrder) {
    Engine::PictureDecoder decoder(loop.Loop());
    auto main = std::this_thread::get_id();
    auto good = *ImageCodec::EncodePng(*Engine::Texture::Create(40, 30));
    auto many = ProgressiveJpeg(512, 512, ManyScans());
    struct Result {
        std::string name;
        bool picture;
        std::string error;
        bool onMain;
    };
    std::vector<Result> results;
    auto record = [&](std::string name) {
        // The name is copied because the callback runs after record has returned. The results list
        // and thread id are captured by reference and live until the test ends.
        return [&, name](Engine::DecodedImage image) {
            results.push_back({name, image.texture != nullptr, image.error, std::this_thread::get_id() == main});
        };
    };
    // The costly picture is queued second, ahead of two quick ones, so delivery in order of
    // completion instead of order of request could show up as a wrong sequence.
    decoder.Decode(good, {}, record("png"));
    decoder.Decode(many, {}, record("many scans"));
    decoder.Decode({1, 2, 3}, {}, record("garbage"));
    decoder.Decode(good, ImageCodec::Avatar, record("png again"));
    EXPECT_TRUE(results.empty());  // never inside the call
    EXPECT_EQ(decoder.Pending(), 4u);
    // The pause gives the worker time to finish something, which shows that a finished picture
    // still waits for a frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(results.empty());  // nor between frames
    ASSERT_TRUE(FramesUntil([&] { return results.size() == 4; }));
    EXPECT_EQ(decoder.Pending(), 0u);
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[0].name, "png");
    EXPECT_TRUE(results[0].picture);
    EXPECT_EQ(results[1].name, "many scans");
    EXPECT_FALSE(results[1].picture);
    EXPECT_NE(results[1].error.find("scans"), std::string::npos);
    EXPECT_EQ(results[2].name, "garbage");
    EXPECT_FALSE(results[2].picture);
    EXPECT_EQ(results[3].name, "png again");
    EXPECT_TRUE(results[3].picture);
    for (const auto& r : results) EXPECT_TRUE(r.onMain) << r.name;
}

TEST_F(PictureDecoderTest, ADecoderThatGoesAwayDeliversNothingMore) {
    int calls = 0;
    {
        Engine::PictureDecoder decoder(loop.Loop());
        auto many = ProgressiveJpeg(256, 256, ManyScans());
        // No frame runs before the block ends, so the decoder is destroyed with all five requests
        // undelivered.
        for (int i = 0; i < 5; ++i) decoder.Decode(many, {}, [&](Engine::DecodedImage) { ++calls; });
    }
    // These frames would run any delivery left behind in the loop.
    loop.Frames(3);
    EXPECT_EQ(calls, 0);
}

}  // namespace
