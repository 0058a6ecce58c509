/*
 * Checks resizing on pictures small enough to work out the result by hand. Each filter is asked
 * for exact sizes and known averages, including how transparent pixels weigh in. Sizes or factors
 * that make no sense must give an empty result.
 */
#include "engine/media/Resampler.h"

#include <gtest/gtest.h>

namespace {

using Engine::Color32;
using Engine::ResampleFilter;
using Engine::Resampler;
using Engine::Texture;

TEST(Resampler, GivesExactlyTheAskedSize) {
    Texture source(640, 480);
    for (auto filter : {ResampleFilter::Bilinear, ResampleFilter::Box, ResampleFilter::Auto}) {
        // Going from 4:3 to a square shows that the picture is stretched to the asked size and its
        // proportions are not kept.
        auto out = Resampler::Resize(source, 300, 300, filter);
        ASSERT_TRUE(out);
        EXPECT_EQ(out->Width(), 300);
        EXPECT_EQ(out->Height(), 300);
    }
    EXPECT_FALSE(Resampler::Resize(source, 0, 10));
    EXPECT_FALSE(Resampler::Resize(Texture(0, 0), 10, 10));
}

TEST(Resampler, UniformColourStaysUniform) {
    Texture source(37, 23);
    source.Fill({10, 120, 250, 255});
    // The three sizes enlarge, shrink and keep the source. The colour must match exactly, so the
    // filter weights may not add up to a visible rounding error.
    for (auto [w, h] : {std::pair{300, 300}, std::pair{5, 3}, std::pair{37, 23}}) {
        auto out = Resampler::Resize(source, w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) ASSERT_EQ(out->GetPixel(x, y), (Color32{10, 120, 250, 255}));
    }
}

TEST(Resampler, BoxShrinkAveragesEveryPixelUnderTheTarget) {
    // A 4x4 checkerboard of black and white halves to grey; bilinear at exactly half also averages 2x2.
    Texture source(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            uint8_t v = (x + y) % 2 ? 255 : 0;
            source.SetPixel(x, y, {v, v, v, 255});
        }
    // Eight of the sixteen pixels are 255, so the mean is 127.5 and either rounding passes.
    auto out = Resampler::Resize(source, 1, 1, ResampleFilter::Box);
    Color32 p = out->GetPixel(0, 0);
    EXPECT_NEAR(p.r, 128, 1);
    EXPECT_EQ(p.a, 255);
}

TEST(Resampler, BilinearEnlargingInterpolatesBetweenNeighbours) {
    Texture source(2, 1);
    source.SetPixel(0, 0, {0, 0, 0, 255});
    source.SetPixel(1, 0, {200, 200, 200, 255});
    // Output pixel x samples the source at (x + 0.5) / 2 - 0.5. Pixel 1 lands at 0.25 and gets 200
    // x 0.25 = 50, while the outer two fall beyond the ends and take the edge colour.
    auto out = Resampler::Resize(source, 4, 1, ResampleFilter::Bilinear);
    // Sample centres at source x = -0.25, 0.25, 0.75, 1.25.
    EXPECT_EQ(out->GetPixel(0, 0).r, 0);
    EXPECT_EQ(out->GetPixel(1, 0).r, 50);
    EXPECT_EQ(out->GetPixel(2, 0).r, 150);
    EXPECT_EQ(out->GetPixel(3, 0).r, 200);
}

TEST(Resampler, TransparentPixelsDoNotBleedTheirColour) {
    Texture source(2, 1);
    source.SetPixel(0, 0, {255, 0, 0, 255});
    source.SetPixel(1, 0, {0, 255, 0, 0});  // invisible green
    // Colours are weighted by alpha, so red is 255 x 255 / 255 = 255 and the clear green adds
    // nothing. Alpha itself is a plain mean, 127.5. An unweighted average would give a muddy half
    // red, half green.
    auto out = Resampler::Resize(source, 1, 1, ResampleFilter::Box);
    Color32 p = out->GetPixel(0, 0);
    EXPECT_EQ(p.r, 255);
    EXPECT_EQ(p.g, 0);
    EXPECT_NEAR(p.a, 128, 1);
}

TEST(Resampler, ScaleByFactorRoundsAndKeepsAtLeastOnePixel) {
    Texture source(1000, 750);
    auto half = Resampler::Scale(source, 0.5);
    EXPECT_EQ(half->Width(), 500);
    EXPECT_EQ(half->Height(), 375);
    // The computed sides are 0.1 and 0.075, which would round to 0 without the minimum of one
    // pixel.
    auto tiny = Resampler::Scale(source, 0.0001);
    EXPECT_EQ(tiny->Width(), 1);
    EXPECT_EQ(tiny->Height(), 1);
    EXPECT_FALSE(Resampler::Scale(source, 0));
    EXPECT_FALSE(Resampler::Scale(source, -2));
}

}  // namespace
