#include "engine/window/SoftwareDrawBackend.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Engine::DrawRect;
using Engine::DrawVertex;
using Engine::SoftwareDrawBackend;

struct Pixel {
    int r, g, b, a;
};

struct Fixture : testing::Test {
    SoftwareDrawBackend backend;
    static constexpr int W = 32;
    static constexpr int H = 16;

    void SetUp() override { backend.BeginFrame(W, H); }

    Pixel At(int x, int y) {
        std::vector<uint8_t> px(W * H * 4);
        EXPECT_TRUE(backend.ReadPixels(px.data(), W, H));
        const uint8_t* p = &px[(y * W + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    // A quad as the canvas renderer sends it.
    void Quad(Engine::DrawTexture* t, float x0, float y0, float x1, float y1, std::array<uint8_t, 4> c,
              float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
        DrawVertex v[4] = {{x0, y0, c[0], c[1], c[2], c[3], u0, v0},
                           {x1, y0, c[0], c[1], c[2], c[3], u1, v0},
                           {x1, y1, c[0], c[1], c[2], c[3], u1, v1},
                           {x0, y1, c[0], c[1], c[2], c[3], u0, v1}};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        backend.DrawTriangles(t, v, 4, idx, 6);
    }
};

using SoftwareRasterizer = Fixture;

TEST_F(SoftwareRasterizer, FillsPixelsWhoseCentresAreInsideAndBlendsOver) {
    EXPECT_EQ(At(0, 0).a, 255);  // the frame starts opaque black
    Quad(nullptr, 2, 2, 6, 4, {255, 0, 0, 255});
    EXPECT_EQ(At(2, 2).r, 255);
    EXPECT_EQ(At(5, 3).r, 255);
    EXPECT_EQ(At(6, 3).r, 0);
    EXPECT_EQ(At(1, 2).r, 0);
    Quad(nullptr, 0, 0, 32, 16, {0, 0, 255, 128});  // half blue over everything
    const Pixel mixed = At(3, 3);
    EXPECT_EQ(mixed.r, 127);
    EXPECT_EQ(mixed.b, 128);
    EXPECT_EQ(mixed.a, 255);
    backend.FillOpaque({0, 0, 1, 1}, 9, 8, 7);
    EXPECT_EQ(At(0, 0).r, 9);
}

TEST_F(SoftwareRasterizer, TexturesAreTintedAndTransparentTexelsLeaveTheFrame) {
    // Left texel opaque white, right texel transparent.
    const uint8_t texels[8] = {255, 255, 255, 255, 40, 200, 90, 0};
    auto* t = backend.CreateTexture(2, 1, texels);
    ASSERT_NE(t, nullptr);
    backend.FillOpaque({0, 0, W, H}, 0, 100, 0);
    Quad(t, 0, 0, 2, 1, {255, 128, 0, 255});  // drawn at its own size: nearest texels
    EXPECT_EQ(At(0, 0).r, 255);
    EXPECT_EQ(At(0, 0).g, 128);
    EXPECT_EQ(At(0, 0).b, 0);
    EXPECT_EQ(At(1, 0).g, 100);  // untouched under the transparent texel
    backend.DestroyTexture(t);
}

TEST_F(SoftwareRasterizer, ShrunkPicturesAverageInsteadOfFlickering) {
    // A 16 x 16 checkerboard drawn at 2 x 2 pixels: every pixel is grey, none black or white.
    std::vector<uint8_t> board(16 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint8_t v = (x + y) % 2 ? 255 : 0;
            uint8_t* p = &board[(y * 16 + x) * 4];
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    auto* t = backend.CreateTexture(16, 16, board.data());
    Quad(t, 0, 0, 2, 2, {255, 255, 255, 255});
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_NEAR(At(x, y).r, 128, 2) << x << "," << y;
}

TEST_F(SoftwareRasterizer, EnlargedPicturesAreFilteredWithoutDarkFringes) {
    // Opaque red beside fully transparent black: the edge fades red's alpha, it never turns dark red.
    const uint8_t texels[8] = {255, 0, 0, 255, 0, 0, 0, 0};
    auto* t = backend.CreateTexture(2, 1, texels);
    backend.FillOpaque({0, 0, W, H}, 255, 255, 255);
    Quad(t, 0, 0, 32, 1, {255, 255, 255, 255});
    for (int x = 0; x < 32; ++x) {
        const Pixel p = At(x, 0);
        EXPECT_EQ(p.r, 255) << x;  // red over white keeps full red at every step
        EXPECT_EQ(p.g, p.b) << x;
    }
    EXPECT_LT(At(0, 0).g, 10);
    EXPECT_GT(At(31, 0).g, 245);
}

TEST_F(SoftwareRasterizer, TrianglesSharingAnEdgeCoverEachPixelOnce) {
    // A rotated square as two half-transparent triangles: no pixel inside is blended twice or skipped.
    const std::array<float, 8> corners{16, 1, 23, 8, 16, 15, 9, 8};
    DrawVertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {corners[i * 2], corners[i * 2 + 1], 255, 255, 255, 128, 0, 0};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    backend.DrawTriangles(nullptr, v, 4, idx, 6);
    for (int y = 4; y < 12; ++y) EXPECT_EQ(At(16, y).r, 128) << y;  // along the shared diagonal
    EXPECT_EQ(At(13, 8).r, 128);
    EXPECT_EQ(At(2, 8).r, 0);
}

TEST_F(SoftwareRasterizer, TheClipKeepsDrawingInsideItsRectangle) {
    const DrawRect clip{4, 4, 4, 4};
    backend.SetClip(&clip);
    Quad(nullptr, 0, 0, 32, 16, {0, 255, 0, 255});
    EXPECT_EQ(At(4, 4).g, 255);
    EXPECT_EQ(At(7, 7).g, 255);
    EXPECT_EQ(At(8, 4).g, 0);
    EXPECT_EQ(At(3, 5).g, 0);
    backend.SetClip(nullptr);
    Quad(nullptr, 0, 0, 1, 1, {0, 255, 0, 255});
    EXPECT_EQ(At(0, 0).g, 255);
}

}  // namespace
