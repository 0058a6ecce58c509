/*
 * Checks drawn artwork by counting and sampling pixels instead of comparing it with stored
 * reference pictures, so a shape may be redrawn as long as these broad properties hold. The art
 * tests go through the path registry or ask the generator directly. The painter test at the end
 * works on a bare texture and covers the edge softening and blending.
 */
#include "engine/media/GeneratedArt.h"

#include <gtest/gtest.h>

#include "engine/media/Painter.h"
#include "engine/media/Resources.h"

namespace {

using Engine::Color32;
using Engine::GeneratedArt;
using Engine::HandShape;
using Engine::IconState;

// Adds one for each pixel with alpha above 0, so faint rim pixels count here, while OpaquePixels
// leaves them out.
int VisiblePixels(const Engine::Texture& t) {
    int n = 0;
    for (int y = 0; y < t.Height(); ++y)
        for (int x = 0; x < t.Width(); ++x) n += t.GetPixel(x, y).a > 0;
    return n;
}

int OpaquePixels(const Engine::Texture& t) {
    int n = 0;
    for (int y = 0; y < t.Height(); ++y)
        for (int x = 0; x < t.Width(); ++x) n += t.GetPixel(x, y).a == 255;
    return n;
}

TEST(GeneratedArt, EveryRegisteredPathLoadsAPictureWithContent) {
    Engine::Resources resources;
    GeneratedArt::RegisterAll(resources);
    std::vector<std::string> sprites;
    // HandShape::None is in the list on purpose: the empty choice must also have a picture with
    // content, in each colour and icon state.
    for (HandShape shape : {HandShape::None, HandShape::Rock, HandShape::Paper, HandShape::Scissors}) {
        for (int c = 0; c < GeneratedArt::HandColours; ++c) sprites.push_back(GeneratedArt::HandPath(shape, c));
        for (auto state : {IconState::Normal, IconState::Disabled, IconState::Selected})
            sprites.push_back(GeneratedArt::ChoiceIconPath(state, shape));
        for (int p = 0; p < 3; ++p) sprites.push_back(GeneratedArt::HistoryIconPath(p, shape));
    }
    for (const char* path : {"Sprites/Hearts/Full", "Sprites/Hearts/Used", "Sprites/Icons/ExtraHeart",
                             "Sprites/Icons/Wifi", "Sprites/Icons/Share", "Sprites/Leaderboard/Counter1st",
                             "Sprites/Leaderboard/CounterOther", "Sprites/Leaderboard/FramePlayer",
                             "Sprites/Leaderboard/FrameNormal", "Sprites/Leaderboard/FrameGold",
                             "Sprites/HandPreview/0", "Sprites/HandPreview/5", "Sprites/Avatars/0", "Sprites/UI/Panel",
                             "Sprites/UI/ButtonPrimary", "Sprites/UI/Circle"}) {
        sprites.push_back(path);
    }
    for (const auto& path : sprites) {
        auto sprite = resources.Load<const Engine::Sprite>(path);
        // The assertion stops the test here, because the next lines dereference the sprite.
        ASSERT_TRUE(sprite) << path;
        EXPECT_EQ(sprite->Name(), path);
        // More than a twentieth of the area must be visible. A 100 x 100 sprite, for example,
        // needs at least 501 visible pixels, so a blank picture or a few stray dots fail.
        EXPECT_GT(VisiblePixels(*sprite->GetTexture()), sprite->Width() * sprite->Height() / 20) << path;
    }
    for (int i = 0; i < GeneratedArt::AvatarCount; ++i) {
        auto avatar = resources.Load<Engine::Texture>(GeneratedArt::AvatarPath(i));
        ASSERT_TRUE(avatar);
        EXPECT_EQ(OpaquePixels(*avatar), avatar->Width() * avatar->Height());  // avatars are square photos
    }
}

TEST(GeneratedArt, HandsWearTheirSkinColourAndShapesDiffer) {
    for (int c = 0; c < GeneratedArt::HandColours; ++c) {
        auto hand = GeneratedArt::Hand(HandShape::Paper, c);
        // A point on a finger, away from the palm highlight.
        EXPECT_EQ(hand->GetTexture()->GetPixel(110, 60), GeneratedArt::HandColour(c)) << c;
    }
    EXPECT_NE(GeneratedArt::HandColour(0), GeneratedArt::HandColour(5));
    auto rock = GeneratedArt::Hand(HandShape::Rock, 0)->GetTexture();
    auto paper = GeneratedArt::Hand(HandShape::Paper, 0)->GetTexture();
    // Only the opaque areas are compared, so two different outlines that happened to cover the
    // same number of pixels would fail here.
    EXPECT_NE(OpaquePixels(*rock), OpaquePixels(*paper));
    // Out-of-range colours are drawn with the nearest valid one rather than failing.
    EXPECT_EQ(GeneratedArt::HandPath(HandShape::Rock, 9), GeneratedArt::HandPath(HandShape::Rock, 5));
}

TEST(GeneratedArt, ButtonAndPanelBackgroundsAreNineSliced) {
    for (auto style : {Engine::PanelStyle::ButtonPrimary, Engine::PanelStyle::Panel, Engine::PanelStyle::Field}) {
        auto sprite = GeneratedArt::Panel(style);
        EXPECT_TRUE(sprite->IsSliced());
        // Left and right borders together must be narrower than the sprite, which leaves at least
        // one middle column to stretch.
        EXPECT_LT(sprite->Border().left + sprite->Border().right, sprite->Width());
    }
    EXPECT_FALSE(GeneratedArt::Panel(Engine::PanelStyle::Circle)->IsSliced());
}

TEST(Painter, ShapesAreFilledInsideSoftAtTheRimAndEmptyOutside) {
    Engine::Texture t(40, 40);
    Engine::Painter p(t);
    // The radius is fractional so that the right edge falls at x = 30.3, inside pixel 30. A radius
    // of exactly 10 would put it on the boundary between two pixels, where no partial coverage is
    // certain.
    p.Circle(20, 20, 10.3f, {255, 0, 0, 255});
    EXPECT_EQ(t.GetPixel(20, 20), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(t.GetPixel(2, 2).a, 0);
    const uint8_t rim = t.GetPixel(30, 20).a;  // the edge runs through this pixel
    EXPECT_GT(rim, 0);
    EXPECT_LT(rim, 255);

    // Half-transparent paint over opaque paint blends.
    p.Rect(0, 0, 40, 40, {0, 0, 255, 128});
    // Alpha 128 of 255 is about 0.502, so red keeps 255 x 0.498 = 127 and blue gains 128. The
    // paint underneath was opaque, so the result stays opaque.
    Color32 mixed = t.GetPixel(20, 20);
    EXPECT_NEAR(mixed.r, 127, 1);
    EXPECT_NEAR(mixed.b, 128, 1);
    EXPECT_EQ(mixed.a, 255);
}

}  // namespace
