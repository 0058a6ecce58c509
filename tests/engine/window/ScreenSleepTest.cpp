// The screen-sleep setting the app asks for reaches the desktop's screen saver at the window's next frame.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/scene/Screen.h"
#include "engine/window/Window.h"
#include "tests/support/LoopRig.h"

namespace WindowTests {
namespace {

// Each change is checked on both sides of a Render call, because the setting is only stored when
// set and reaches SDL with the next frame.
TEST(ScreenSleep, NeverSleepHoldsTheScreenSaverOffUntilTheSystemSettingIsAskedForAgain) {
    TestSupport::LoopRig rig;
    Engine::WindowOptions options;
    options.headless = false;
    options.width = 120;
    options.height = 200;
    Engine::Window window(rig.loop.Loop(), options);
    // A real window was asked for, but the constructor can still end up headless.
    if (window.IsHeadless()) GTEST_SKIP() << "no video driver for a window here";
    Engine::Screen::Reset();
    EXPECT_EQ(Engine::Screen::GetSleepTimeout(), Engine::Screen::SleepTimeout::NeverSleep);
    // Turned on by hand, so that the first frame has something to switch off.
    SDL_EnableScreenSaver();
    window.Render();
    EXPECT_FALSE(SDL_IsScreenSaverEnabled()) << "the first frame applies the setting";
    Engine::Screen::SetSleepTimeout(Engine::Screen::SleepTimeout::SystemSetting);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled()) << "nothing changes before the next frame";
    window.Render();
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    // A further frame with an unchanged setting must leave the screen saver on.
    window.Render();
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    Engine::Screen::SetSleepTimeout(Engine::Screen::SleepTimeout::NeverSleep);
    window.Render();
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
}

}  // namespace
}  // namespace WindowTests
