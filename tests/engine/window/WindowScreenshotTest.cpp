#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "engine/media/ImageCodec.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/window/Window.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestLoop.h"

namespace {

using Engine::Color;
using Engine::Color32;
using Engine::GameObject;
using Engine::Vector2;

// Screen pixels are y up; textures and PNG rows are y down.
Color32 At(const Engine::Texture& frame, int x, int yUp) { return frame.GetPixel(x, frame.Height() - 1 - yUp); }

bool Near(Color32 a, Color32 b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

struct Scene : testing::Test {
    TestSupport::TestLoop loop;
    Engine::SceneManager scenes{loop.Loop()};
    std::unique_ptr<Engine::Window> window;
    GameObject* canvas = nullptr;

    void SetUp() override {
        Engine::Screen::Reset();
        Engine::WindowOptions options;
        options.headless = true;
        options.width = 200;
        options.height = 300;
        window = std::make_unique<Engine::Window>(loop.Loop(), options);
        auto& cameraObject = GameObject::Create("Camera");
        auto& camera = cameraObject.AddComponent<Engine::Camera>();
        camera.SetClearsBackground(true);
        camera.SetBackgroundColor(Color::FromBytes(0, 0, 200));
        canvas = &cameraObject.CreateChild("Canvas", Engine::TransformKind::Rect);
        canvas->AddComponent<Engine::Canvas>();
    }

    // A rectangle placed by its lower-left corner in screen pixels.
    GameObject& Box(GameObject& parent, const char* name, float x, float y, float w, float h) {
        auto& o = parent.CreateChild(name, Engine::TransformKind::Rect);
        o.GetRectTransform()->AnchorAt({0, 0}, {w, h}, {x, y}, Vector2{0, 0});
        return o;
    }
};

using WindowScreenshot = Scene;

TEST_F(WindowScreenshot, ShowsImagesTextAndHalfTransparentGroupsWithTheirColours) {
    auto& red = Box(*canvas, "Red", 10, 10, 60, 40).AddComponent<Engine::Image>();
    red.SetColor(Color::FromBytes(255, 0, 0));

    auto& group = Box(*canvas, "Group", 100, 10, 80, 40);
    group.AddComponent<Engine::CanvasGroup>().SetAlpha(0.5f);
    auto& green = Box(group, "Green", 0, 0, 80, 40).AddComponent<Engine::Image>();
    green.SetColor(Color::FromBytes(0, 255, 0));

    auto& label = Box(*canvas, "Label", 10, 150, 180, 80).AddComponent<Engine::Text>();
    label.SetText("HELLO");
    label.SetFontSize(48);
    label.SetColor(Color::White());
    label.SetAlignment(Engine::TextAnchor::MiddleCenter);

    loop.Frames(2);
    TestSupport::TempFolder folder;
    const auto file = folder.Path() / "frame.png";
    ASSERT_TRUE(window->SaveScreenshot(file));
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto decoded = Engine::ImageCodec::Decode(bytes);
    ASSERT_TRUE(decoded) << decoded.error;
    const Engine::Texture& frame = *decoded.texture;
    ASSERT_EQ(frame.Width(), 200);
    ASSERT_EQ(frame.Height(), 300);

    EXPECT_TRUE(Near(At(frame, 5, 5), {0, 0, 200, 255}));       // the camera's background
    EXPECT_TRUE(Near(At(frame, 40, 30), {255, 0, 0, 255}));     // inside the red image
    EXPECT_TRUE(Near(At(frame, 75, 30), {0, 0, 200, 255}));     // just right of it
    EXPECT_TRUE(Near(At(frame, 140, 30), {0, 128, 100, 255}));  // green at half alpha over the blue
    EXPECT_EQ(At(frame, 140, 30).a, 255);

    // The text draws white pixels inside its rectangle and nowhere above or below it.
    int white = 0;
    for (int y = 150; y < 230; ++y)
        for (int x = 10; x < 190; ++x) white += Near(At(frame, x, y), {255, 255, 255, 255}, 10);
    EXPECT_GT(white, 200);
    for (int y = 240; y < 300; ++y)
        for (int x = 0; x < 200; ++x) ASSERT_TRUE(Near(At(frame, x, y), {0, 0, 200, 255})) << x << "," << y;
}

TEST_F(WindowScreenshot, SpritesFillAmountsAndRawImagesAreDrawn) {
    // Yellow on the left half, cyan on the right.
    auto sheet = Engine::Texture::Create(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) sheet->SetPixel(x, y, x < 2 ? Color32{255, 255, 0, 255} : Color32{0, 255, 255, 255});
    auto& filled = Box(*canvas, "Fill", 10, 10, 100, 20).AddComponent<Engine::Image>();
    filled.SetSprite(std::make_shared<const Engine::Sprite>(sheet, Engine::PixelRect{0, 0, 2, 2}));  // yellow
    filled.SetType(Engine::Image::Type::Filled);
    filled.SetFillMethod(Engine::Image::FillMethod::Horizontal);
    filled.SetFillAmount(0.5f);

    auto& raw = Box(*canvas, "Raw", 10, 50, 100, 20).AddComponent<Engine::RawImage>();
    raw.SetTexture(sheet);

    auto& hidden = Box(*canvas, "Hidden", 10, 100, 50, 50).AddComponent<Engine::Image>();
    hidden.SetColor(Color::FromBytes(255, 0, 0, 0));  // fully transparent draws nothing

    loop.Frames(1);
    auto frame = window->Capture();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(Near(At(*frame, 20, 20), {255, 255, 0, 255}));
    EXPECT_TRUE(Near(At(*frame, 100, 20), {0, 0, 200, 255}));  // beyond half the fill
    EXPECT_TRUE(Near(At(*frame, 20, 60), {255, 255, 0, 255}));
    EXPECT_TRUE(Near(At(*frame, 100, 60), {0, 255, 255, 255}));
    EXPECT_TRUE(Near(At(*frame, 30, 120), {0, 0, 200, 255}));
}

TEST_F(WindowScreenshot, MasksClipTheirChildrenAndSlicedSpritesKeepTheirCorners) {
    auto& viewport = Box(*canvas, "Viewport", 20, 20, 50, 50);
    viewport.AddComponent<Engine::RectMask>();
    Box(viewport, "Content", -20, -20, 200, 200).AddComponent<Engine::Image>().SetColor(Color::FromBytes(255, 0, 0));

    // A 6 x 6 sprite: a white 2-pixel frame round a black centre, sliced at 2 pixels on every side.
    auto tex = Engine::Texture::Create(6, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool edge = x < 2 || y < 2 || x > 3 || y > 3;
            tex->SetPixel(x, y, edge ? Color32{255, 255, 255, 255} : Color32{0, 0, 0, 255});
        }
    auto sliced = std::make_shared<const Engine::Sprite>(tex, Engine::PixelRect{0, 0, 6, 6}, "frame", 0.5f, 0.5f,
                                                         Engine::SpriteBorder{2, 2, 2, 2});
    auto& panel = Box(*canvas, "Panel", 100, 100, 80, 60).AddComponent<Engine::Image>();
    panel.SetSprite(sliced);
    panel.SetType(Engine::Image::Type::Sliced);

    loop.Frames(1);
    auto frame = window->Capture();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(Near(At(*frame, 25, 25), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(At(*frame, 69, 69), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(At(*frame, 15, 25), {0, 0, 200, 255}));  // outside the mask
    EXPECT_TRUE(Near(At(*frame, 75, 40), {0, 0, 200, 255}));
    // The frame stays 2 pixels wide however large the panel is; the centre stretches.
    EXPECT_TRUE(Near(At(*frame, 101, 130), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(At(*frame, 103, 130), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(At(*frame, 140, 158), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(At(*frame, 140, 156), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(At(*frame, 177, 130), {0, 0, 0, 255}));
}

// The renderer keeps each text's layout by the text's address; a new text made where an ended one lived, with
// the same words and box but a smaller font, is laid out afresh. The allocator decides whether the address comes
// back: a plain build reuses it at once, a sanitizer build holds freed memory back and the check is skipped.
TEST_F(WindowScreenshot, ANewTextAtAnEndedTextsAddressIsLaidOutAfresh) {
    auto& holder = Box(*canvas, "Label", 10, 100, 180, 100);
    auto make = [&](float size) -> Engine::Text& {
        auto& label = holder.AddComponent<Engine::Text>();
        label.SetText("HELLO");
        label.SetFontSize(size);
        label.SetAlignment(Engine::TextAnchor::MiddleCenter);
        return label;
    };
    auto inkRows = [&] {
        auto frame = window->Capture();
        int rows = 0;
        for (int y = 100; y < 200; ++y) {
            bool ink = false;
            for (int x = 10; x < 190 && !ink; ++x) ink = Near(At(*frame, x, y), {255, 255, 255, 255}, 60);
            rows += ink;
        }
        return rows;
    };
    std::set<const void*> bigAt;
    for (int attempt = 0; attempt < 20; ++attempt) {
        auto& big = make(48);
        loop.Frames(1);
        ASSERT_GT(inkRows(), 30);
        bigAt.insert(&big);
        holder.DestroyComponent(big);
        loop.Frames(1);
        auto& small = make(12);
        loop.Frames(1);
        if (bigAt.count(&small) != 0) {
            EXPECT_LT(inkRows(), 20) << "drawn with the ended text's layout";
            return;
        }
        holder.DestroyComponent(small);
        loop.Frames(1);
    }
    GTEST_SKIP() << "the allocator gave no text an ended text's address";
}

TEST_F(WindowScreenshot, TheSameSceneGivesByteIdenticalScreenshots) {
    Box(*canvas, "A", 20, 20, 120, 60).AddComponent<Engine::Image>().SetColor(Color(0.3f, 0.6f, 0.9f, 0.7f));
    auto& label = Box(*canvas, "T", 0, 100, 200, 100).AddComponent<Engine::Text>();
    label.SetText("<b>Rock</b> <color=#ffcc00>Paper</color> Scissors");
    label.SetFontSize(30);
    loop.Frames(1);
    auto first = Engine::ImageCodec::EncodePng(*window->Capture());
    // A fresh window starts with empty caches of textures, text and layout.
    Engine::WindowOptions options;
    options.headless = true;
    options.width = 200;
    options.height = 300;
    window.reset();
    window = std::make_unique<Engine::Window>(loop.Loop(), options);
    loop.Frames(3);
    auto second = Engine::ImageCodec::EncodePng(*window->Capture());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, *second);
}

}  // namespace
