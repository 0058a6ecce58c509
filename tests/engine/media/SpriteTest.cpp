/*
 * Pins down the limits of the two basic picture types: textures ignore access outside their pixels
 * and correct bad buffers, and sprites clip their rectangle and borders to what the texture really
 * has. Later drawing can then rely on the stored values.
 */
#include "engine/media/Sprite.h"

#include <gtest/gtest.h>

namespace {

using Engine::PixelRect;
using Engine::Sprite;
using Engine::SpriteBorder;
using Engine::Texture;

TEST(Texture, EditsBumpTheVersionAndIdsDiffer) {
    auto a = Texture::Create(3, 2);
    auto b = Texture::Create(3, 2);
    EXPECT_NE(a->Id(), b->Id());
    const auto v = a->Version();
    a->SetPixel(1, 1, {9, 8, 7, 6});
    EXPECT_GT(a->Version(), v);
    EXPECT_EQ(a->GetPixel(1, 1), (Engine::Color32{9, 8, 7, 6}));
    EXPECT_EQ(a->Pixels()[(1 * 3 + 1) * 4], 9);  // rows top to bottom, RGBA
    a->SetPixel(5, 5, {1, 1, 1, 1});               // outside: ignored
    EXPECT_EQ(a->GetPixel(-1, 0), (Engine::Color32{}));
}

TEST(Texture, WrongSizedBuffersAndNegativeSizesAreMadeSafe) {
    // A 2 x 2 texture needs 16 bytes and gets 5. The buffer is brought to full length, and the
    // last pixel reads as clear.
    Texture shortBuffer(2, 2, std::vector<uint8_t>(5, 255));
    EXPECT_EQ(shortBuffer.Pixels().size(), 16u);
    EXPECT_EQ(shortBuffer.GetPixel(1, 1), (Engine::Color32{}));
    Texture negative(-4, 3);
    EXPECT_TRUE(negative.Empty());
    EXPECT_EQ(negative.Pixels().size(), 0u);
}

TEST(Sprite, RectIsClippedToTheTextureAndBordersToTheRect) {
    auto tex = Texture::Create(100, 50);
    // From (80, 40) only 20 x 10 pixels remain in the 100 x 50 texture. Borders of 30 on each side
    // then shrink to 20 in total across and at most 10 down.
    Sprite s(tex, PixelRect{80, 40, 50, 50}, "corner", 0.5f, 0.5f, SpriteBorder{30, 30, 30, 30});
    EXPECT_EQ(s.Rect(), (PixelRect{80, 40, 20, 10}));
    EXPECT_EQ(s.Border().left + s.Border().right, 20);
    EXPECT_LE(s.Border().bottom + s.Border().top, 10);
    // Texture coordinates come from the clipped rectangle: 80 / 100 = 0.8 on the left and (40 +
    // 10) / 50 = 1 at the far edge.
    EXPECT_FLOAT_EQ(s.U0(), 0.8f);
    EXPECT_FLOAT_EQ(s.V1(), 1.0f);

    auto whole = Sprite::FromTexture(tex, "whole");
    EXPECT_EQ(whole->Rect(), (PixelRect{0, 0, 100, 50}));
    EXPECT_FALSE(whole->IsSliced());
    // Without a texture there is nothing to clip against, so the asked 10 pixels become 0.
    Sprite none(nullptr, PixelRect{0, 0, 10, 10});
    EXPECT_EQ(none.Width(), 0);
}

}  // namespace
