/*
 * Renders the client without a visible window and checks the toast and the connection error dialog
 * by sampling pixels. The fixture loads the boot scene and captures it as the empty reference.
 * Each test then shows one view, captures again and compares regions with the reference's
 * background colour. The checks count painted samples and distinct colours instead of comparing
 * with a stored image.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>

#include "engine/window/Window.h"
#include "frame/delivery/dialog/DialogView.h"
#include "frame/delivery/dialog/ToastView.h"
#include "frame/interactor/IShowDialog.h"
#include "frame/interactor/IShowToast.h"
#include "tests/app/ClientSceneFixture.h"
#include "tests/support/OutputFolder.h"

namespace SceneTests {
namespace {

using Korvane::Scenes::ClientScenes;

// Counts the colours and the pixels that differ from the empty screen in a region of a frame.
struct RegionStats {
    // Distinct colours tell drawn text and icons from a flat panel, which would be painted too but
    // in few colours.
    size_t colours = 0;
    int painted = 0;
    int total = 0;
};

RegionStats Inspect(const Engine::Texture& frame, int x0, int y0, int x1, int y1, Engine::Color32 empty) {
    std::set<uint32_t> colours;
    RegionStats stats;
    // Every second pixel in both directions is enough and cuts the work to a quarter: a 540 x 120
    // band gives 270 x 60 = 16200 samples. The right and bottom bounds are exclusive.
    for (int y = y0; y < y1; y += 2) {
        for (int x = x0; x < x1; x += 2) {
            auto p = frame.GetPixel(x, y);
            // Red, green and blue are packed into one number so that the set can compare them;
            // alpha does not count as a colour.
            colours.insert(uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b);
            stats.painted += !(p == empty);
            ++stats.total;
        }
    }
    stats.colours = colours.size();
    return stats;
}

class AppViewsScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        client.scenes.LoadScene(ClientScenes::Boot);
        client.loop.Frames(2);
        empty = window.Capture();
        // A fatal failure in SetUp skips the test body, so the tests may use this capture without
        // checking it.
        ASSERT_TRUE(empty);
    }
    std::filesystem::path Save(const char* name) {
        auto file = TestSupport::OutputFile(name);
        EXPECT_TRUE(window.SaveScreenshot(file));
        std::printf("screenshot: %s\n", file.c_str());
        return file;
    }

    // Must stay above the window, which is built from this client's loop and, as the later member,
    // is destroyed first.
    ClientScene client;
    Engine::Window window{client.loop.Loop(), [] {
                              Engine::WindowOptions options;
                              options.headless = true;
                              return options;
                          }()};
    Engine::TexturePtr empty;
};

TEST_F(AppViewsScreenshotTest, TheToastHangsFromTheTopWithItsIconAndText) {
    auto& toast = client.App().Get<Korvane::Interactor::IShowToast>();
    toast.ShowWithIcon(true, Korvane::Entity::ToastIcon::share, std::string("Invitation copied to the clipboard"));
    // Lets 0.6 s pass before the capture, so the toast is judged some time after it was asked for.
    client.loop.Step(0.6);

    auto frame = window.Capture();
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->Width(), 540);
    ASSERT_EQ(frame->Height(), 960);
    // The centre pixel of the empty screen stands for the whole background.
    const Engine::Color32 background = empty->GetPixel(270, 480);
    // Texture rows run from the top: the toast sits in the top eighth, the rest of the screen stays empty.
    RegionStats top = Inspect(*frame, 0, 0, 540, 120, background);
    // Rows 120 to 199 belong to neither region, which leaves room for the toast's lower edge.
    RegionStats rest = Inspect(*frame, 0, 200, 540, 960, background);
    EXPECT_GT(top.painted, top.total / 2) << "the panel covers most of the top band";
    EXPECT_GT(top.colours, 20u) << "panel, text and icon";
    EXPECT_EQ(rest.painted, 0);
    Save("toast.png");

    // Together with the earlier step this is 4.1 s after the toast was shown, past its 3.5 s.
    client.loop.Step(3.5);
    auto gone = window.Capture();
    EXPECT_EQ(Inspect(*gone, 0, 0, 540, 120, background).painted, 0) << "gone after its 3.5 s";
}

TEST_F(AppViewsScreenshotTest, TheConnectionErrorDialogCoversTheScreen) {
    // The dialog is asked for through the toast interface, with false and no text.
    client.App().Get<Korvane::Interactor::IShowToast>().Show(false, std::nullopt);
    client.loop.Frames(2);

    auto frame = window.Capture();
    ASSERT_TRUE(frame);
    const Engine::Color32 background = empty->GetPixel(270, 480);
    RegionStats corner = Inspect(*frame, 0, 0, 60, 60, background);
    // This local hides the fixture's window for the rest of the test, so the capture has to come
    // before it. Save is a fixture method and still reaches the real window.
    RegionStats window = Inspect(*frame, 80, 300, 460, 660, background);
    // All 30 x 30 = 900 corner samples must differ from the background, as the corner lies outside
    // the panel and only the backdrop can change it.
    EXPECT_EQ(corner.painted, corner.total) << "the backdrop dims everything";
    EXPECT_GT(window.colours, 20u) << "panel, title, message and button";
    Save("connection-error.png");
}

}  // namespace
}  // namespace SceneTests
