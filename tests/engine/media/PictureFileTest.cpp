/*
 * Exercises picture files on disk inside a temporary folder: write, scale in place, then read back
 * the size, format and pixels. Failures are expected as empty results, and they must leave the
 * file untouched.
 */
#include "engine/media/PictureFile.h"

#include <gtest/gtest.h>

#include "engine/media/ImageCodec.h"
#include "tests/support/TempFolder.h"

namespace {

using Engine::ImageCodec;
using Engine::PictureFile;

TEST(PictureFile, ScalesAPhotoInPlaceKeepingItsFormat) {
    TestSupport::TempFolder folder;
    Engine::Texture photo(400, 300);
    photo.Fill({200, 100, 50, 255});
    const auto jpeg = folder.Path() / "photo.jpg";
    const auto png = folder.Path() / "shot.png";
    ASSERT_TRUE(PictureFile::WriteBytes(jpeg, *ImageCodec::EncodeJpeg(photo)));
    ASSERT_TRUE(PictureFile::WriteBytes(png, *ImageCodec::EncodePng(photo)));
    for (const auto& file : {jpeg, png}) {
        ASSERT_TRUE(PictureFile::Scale(file, 0.125)) << file;
        auto size = PictureFile::Size(file);
        ASSERT_TRUE(size);
        EXPECT_EQ(size->width, 50);
        EXPECT_EQ(size->height, 38);  // 37.5 rounds up
        // The format is read from the rewritten bytes, so a file saved in the other format under
        // its old extension would be caught.
        EXPECT_EQ(ImageCodec::Sniff(*PictureFile::ReadBytes(file)),
                  file == jpeg ? Engine::ImageFormat::Jpeg : Engine::ImageFormat::Png);
    }
    auto loaded = PictureFile::Load(png);
    ASSERT_TRUE(loaded);
    // An exact match is possible because the photo has one colour and PNG loses nothing.
    EXPECT_EQ(loaded->GetPixel(10, 10), (Engine::Color32{200, 100, 50, 255}));
}

TEST(PictureFile, MissingOrDamagedFilesGiveNothingAndStayAsTheyWere) {
    TestSupport::TempFolder folder;
    const auto damaged = folder.Path() / "bad.jpg";
    // The first three bytes look like a JPEG, so the signature alone does not give the damage
    // away.
    const std::vector<uint8_t> junk{0xFF, 0xD8, 0xFF, 1, 2, 3};
    ASSERT_TRUE(PictureFile::WriteBytes(damaged, junk));
    // The last entry is the folder itself, a path that exists but is not a file.
    for (const auto& file : {damaged, folder.Path() / "missing.png", folder.Path()}) {
        EXPECT_FALSE(PictureFile::Load(file)) << file;
        EXPECT_FALSE(PictureFile::Size(file)) << file;
        EXPECT_FALSE(PictureFile::Scale(file, 0.5)) << file;
    }
    EXPECT_EQ(*PictureFile::ReadBytes(damaged), junk);
}

}  // namespace
