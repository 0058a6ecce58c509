// A list screen of 200 widgets (nine-sliced panels, sprites and texts) on the headless software renderer:
// what a drawn frame costs, and what a frame costs when nothing draws it (a headless run).
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

#include "engine/media/Sprite.h"
#include "engine/media/Texture.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "engine/window/UiRenderer.h"
#include "engine/window/Window.h"
#include "tests/support/TestLoop.h"

namespace {

using Engine::Color;
using Engine::Color32;
using Engine::GameObject;
using Engine::Vector2;

constexpr int ScreenWidth = 540;
constexpr int ScreenHeight = 960;
constexpr int Rows = 40;
constexpr int WidgetsPerRow = 5;
constexpr float RowHeight = static_cast<float>(ScreenHeight) / Rows;

// A 12 x 12 framed panel sliced at 4 pixels, so that every row stretches its centre and keeps its corners.
std::shared_ptr<const Engine::Sprite> PanelSprite() {
    auto tex = Engine::Texture::Create(12, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool edge = x < 4 || y < 4 || x > 7 || y > 7;
            tex->SetPixel(x, y, edge ? Color32{230, 230, 240, 255} : Color32{40, 40, 60, 230});
        }
    return std::make_shared<const Engine::Sprite>(tex, Engine::PixelRect{0, 0, 12, 12}, "panel", 0.5f, 0.5f,
                                                  Engine::SpriteBorder{4, 4, 4, 4});
}

// Two 16 x 16 icons side by side on one sheet, as an atlas would hold them.
Engine::TexturePtr IconSheet() {
    auto tex = Engine::Texture::Create(32, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            const int dx = (x % 16) - 8, dy = y - 8;
            const bool inside = dx * dx + dy * dy < 49;
            tex->SetPixel(x, y, !inside ? Color32{0, 0, 0, 0} : x < 16 ? Color32{255, 200, 0, 255} : Color32{0, 200, 255, 255});
        }
    return tex;
}

// The scene as the screenshot tests build it: a clearing camera with one canvas, widgets placed by their
// lower-left corner in screen pixels. Each row is a panel, an icon, a name, a score and a sliced badge.
struct ListScreen {
    TestSupport::TestLoop loop;
    Engine::SceneManager scenes{loop.Loop()};
    std::unique_ptr<Engine::Window> window;

    ListScreen() {
        Engine::Screen::Reset();
        Engine::WindowOptions options;
        options.headless = true;
        options.width = ScreenWidth;
        options.height = ScreenHeight;
        window = std::make_unique<Engine::Window>(loop.Loop(), options);

        auto& cameraObject = GameObject::Create("Camera");
        auto& camera = cameraObject.AddComponent<Engine::Camera>();
        camera.SetClearsBackground(true);
        camera.SetBackgroundColor(Color::FromBytes(20, 20, 40));
        auto& canvas = cameraObject.CreateChild("Canvas", Engine::TransformKind::Rect);
        canvas.AddComponent<Engine::Canvas>();

        const auto panel = PanelSprite();
        const auto sheet = IconSheet();
        const auto icons = std::array{std::make_shared<const Engine::Sprite>(sheet, Engine::PixelRect{0, 0, 16, 16}),
                                      std::make_shared<const Engine::Sprite>(sheet, Engine::PixelRect{16, 0, 16, 16})};
        for (int row = 0; row < Rows; ++row) {
            const float y = row * RowHeight;
            const float h = RowHeight - 2;
            auto& background = Box(canvas, "Row", 4, y + 1, ScreenWidth - 8, h).AddComponent<Engine::Image>();
            background.SetSprite(panel);
            background.SetType(Engine::Image::Type::Sliced);

            auto& icon = Box(canvas, "Icon", 10, y + 2, h - 2, h - 2).AddComponent<Engine::Image>();
            icon.SetSprite(icons[row % 2]);

            auto& name = Box(canvas, "Name", 40, y + 1, 300, h).AddComponent<Engine::Text>();
            name.SetText("Player " + std::to_string(row + 1));
            name.SetFontSize(16);
            name.SetColor(Color::White());
            name.SetAlignment(Engine::TextAnchor::MiddleLeft);

            auto& score = Box(canvas, "Score", 350, y + 1, 120, h).AddComponent<Engine::Text>();
            score.SetText(std::to_string((Rows - row) * 1250));
            score.SetFontSize(16);
            score.SetColor(Color::FromBytes(255, 220, 120));
            score.SetAlignment(Engine::TextAnchor::MiddleRight);

            auto& badge = Box(canvas, "Badge", 480, y + 3, 48, h - 4).AddComponent<Engine::Image>();
            badge.SetSprite(panel);
            badge.SetType(Engine::Image::Type::Sliced);
            badge.SetColor(Color::FromBytes(120, 255, 160));
        }
        // Start the components, lay out and fill the caches of textures and text before measuring.
        loop.Frames(2);
        window->Renderer().DrawFrame(ScreenWidth, ScreenHeight);
    }

    static GameObject& Box(GameObject& parent, const char* name, float x, float y, float w, float h) {
        auto& o = parent.CreateChild(name, Engine::TransformKind::Rect);
        o.GetRectTransform()->AnchorAt({0, 0}, {w, h}, {x, y}, Vector2{0, 0});
        return o;
    }
};

void Report(benchmark::State& state, ListScreen& screen) {
    state.counters["widgets"] = Rows * WidgetsPerRow;
    state.counters["items"] = screen.window->Renderer().LastFrame().items;
    state.counters["batches"] = screen.window->Renderer().LastFrame().batches;
}

// A frame as a visible window makes it: the loop's frame, then the whole screen drawn.
void DrawListScreenFrame(benchmark::State& state) {
    ListScreen screen;
    for (auto _ : state) {
        screen.loop.Frame(1.0 / 60);
        screen.window->Renderer().DrawFrame(ScreenWidth, ScreenHeight);
    }
    Report(state, screen);
}
BENCHMARK(DrawListScreenFrame)->Unit(benchmark::kMillisecond);

// The same with the pixels read back, as a screenshot takes them.
void DrawListScreenFrameAndCapture(benchmark::State& state) {
    ListScreen screen;
    for (auto _ : state) {
        screen.loop.Frame(1.0 / 60);
        auto frame = screen.window->Capture();
        benchmark::DoNotOptimize(frame);
    }
    Report(state, screen);
}
BENCHMARK(DrawListScreenFrameAndCapture)->Unit(benchmark::kMillisecond);

// A headless frame of the same screen: the loop's frame only, nothing drawn.
void DrawListScreenHeadlessFrame(benchmark::State& state) {
    ListScreen screen;
    for (auto _ : state) screen.loop.Frame(1.0 / 60);
    Report(state, screen);
}
BENCHMARK(DrawListScreenHeadlessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
