/*
 * Feeds hand-made SDL events to a headless window and checks what arrives at the scene, the main
 * loop and the keyboard state. The fixture puts one recording button under a canvas, so a test can
 * send an event through HandleEvent and read at once which handlers ran and where. SDL counts y
 * from the top and the engine from the bottom, so expected positions are flipped against the
 * window height of 300. The last test opens a window of its own to check the reported renderer
 * name.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/device/SystemInfo.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/window/Keyboard.h"
#include "engine/window/Window.h"
#include "tests/engine/window/HeadlessWindow.h"
#include "tests/support/SceneRig.h"

namespace {

using Engine::GameObject;
using Engine::PointerEventData;

// Records the pointer events that reach its object, with their screen positions.
struct Recorder final : Engine::Component,
                        Engine::IPointerDownHandler,
                        Engine::IPointerUpHandler,
                        Engine::IPointerClickHandler {
    std::vector<std::string> events;
    // Filled together with events, so the same index in both describes one event.
    std::vector<Engine::Vector2> positions;
    void OnPointerDown(PointerEventData& d) override { Add("down", d); }
    void OnPointerUp(PointerEventData& d) override { Add("up", d); }
    void OnPointerClick(PointerEventData& d) override { Add("click", d); }
    void Add(const char* name, const PointerEventData& d) {
        events.emplace_back(name);
        positions.push_back(d.position);
    }
};

// SDL_Event is a union, so the fields written must belong to the member that the type selects. The
// default which of 0 stands for an ordinary mouse; passing SDL_TOUCH_MOUSEID marks an event SDL
// derived from a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
    }
    return e;
}

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

struct Fixture : testing::Test, TestSupport::SceneRig {
    std::unique_ptr<Engine::Window> window;
    Recorder* button = nullptr;

    // The screen state is static, so it is reset before the window sets its size; the canvas and
    // button are created after that, on a 200 by 300 screen.
    void SetUp() override {
        Engine::Screen::Reset();
        window = WindowTests::HeadlessWindow(loop.Loop());
        auto& cameraObject = GameObject::Create("Camera");
        cameraObject.AddComponent<Engine::Camera>();
        auto& canvas = cameraObject.CreateChild("Canvas", Engine::TransformKind::Rect);
        canvas.AddComponent<Engine::Canvas>();
        canvas.AddComponent<Engine::GraphicRaycaster>();
        // A button in the top-left corner: screen x 0..100, y 200..300 (y up).
        auto& b = canvas.CreateChild("Button", Engine::TransformKind::Rect);
        // Placed by its lower left corner: a lower edge at 200 plus a height of 100 reaches the
        // top of the screen.
        b.GetRectTransform()->AnchorAt({0, 0}, {100, 100}, {0, 200}, Engine::Vector2{0, 0});
        b.AddComponent<Engine::Image>();
        button = &b.AddComponent<Recorder>();
        loop.Frames(1);
    }
};

using WindowInput = Fixture;

TEST_F(WindowInput, MouseClicksBecomePointerEventsWithTheScreenTurnedUpright) {
    window->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 50, 40));  // 40 px from the top
    window->HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 50, 40));
    EXPECT_EQ(button->events, (std::vector<std::string>{"down", "up", "click"}));
    ASSERT_FALSE(button->positions.empty());
    EXPECT_FLOAT_EQ(button->positions[0].x, 50);
    // 300 - 40 = 260.
    EXPECT_FLOAT_EQ(button->positions[0].y, 260);

    button->events.clear();
    // 250 from the top is y 50, under the button's lower edge at 200.
    window->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 50, 250));  // below the button
    window->HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 50, 250));
    EXPECT_TRUE(button->events.empty());
}

TEST_F(WindowInput, MouseEventsMadeFromTouchesAreNotCountedTwice) {
    // The same touch also arrives as finger events, so acting on these too would press the button
    // twice.
    window->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 50, 40, SDL_TOUCH_MOUSEID));
    window->HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 50, 40, SDL_TOUCH_MOUSEID));
    EXPECT_TRUE(button->events.empty());

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    // 0.25 * 200 = 50 across and 0.1 * 300 = 30 from the top, which is y 270.
    finger.tfinger.x = 0.25f;  // fractions of the window
    finger.tfinger.y = 0.1f;
    window->HandleEvent(finger);
    EXPECT_EQ(events.TouchCount(), 1);
    // The same struct is sent again, so the finger id and position match the press and the release
    // counts as a click.
    finger.type = SDL_FINGERUP;
    window->HandleEvent(finger);
    EXPECT_EQ(button->events, (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_FLOAT_EQ(button->positions[0].x, 50);
    EXPECT_FLOAT_EQ(button->positions[0].y, 270);
}

TEST_F(WindowInput, FocusPauseAndQuitReachTheMainLoop) {
    std::vector<bool> focus;
    auto subscription = loop.Loop().OnFocusChanged().SubscribeFn([&](bool f) { focus.push_back(f); });
    // Left held on purpose, so that the loss of focus has a press to end.
    window->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 50, 40));
    window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(loop.Loop().HasFocus());
    EXPECT_EQ(events.TouchCount(), 0);  // the held press was let go, without a click
    // The late release finds no press to complete, so no click follows.
    window->HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 50, 40));
    EXPECT_EQ(std::count(button->events.begin(), button->events.end(), "click"), 0);
    window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(loop.Loop().HasFocus());
    // One notification for each change, in order.
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));

    std::vector<bool> paused;
    auto pauses = loop.Loop().OnPauseChanged().SubscribeFn([&](bool p) { paused.push_back(p); });
    // Minimizing pauses the loop and restoring resumes it, reported apart from focus.
    window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_EQ(paused, (std::vector<bool>{true, false}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    window->HandleEvent(quit);
    // Quitting is recorded as a request that the loop can be asked about.
    EXPECT_TRUE(loop.Loop().QuitRequested());
    // The callbacks hold references to the local vectors, so both subscriptions end before the
    // function returns.
    subscription.Dispose();
    pauses.Dispose();
}

TEST_F(WindowInput, TheHeadlessScreenHasTheWindowSize) {
    // The default size of HeadlessWindow, which the window has passed on to the static screen
    // state.
    EXPECT_EQ(Engine::Screen::Width(), 200);
    EXPECT_EQ(Engine::Screen::Height(), 300);
    EXPECT_TRUE(window->IsHeadless());
}

}  // namespace

namespace {

// Fills in the key code but no scan code, so these tests rely on the window reading the former.
// SDL sets the repeat flag on presses it generates while a key stays down.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

}  // namespace

TEST_F(WindowInput, KeysAreHeldUntilReleasedAndGoDownOnlyInTheFrameTheyWerePressed) {
    using Engine::Key;
    using Engine::Keyboard;
    // Key state is static and outlives a single test, so anything left held earlier is let go
    // first.
    Keyboard::ReleaseAll();
    window->HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_LSHIFT));
    window->HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_LALT));
    window->HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_b));
    EXPECT_TRUE(Keyboard::IsHeld(Key::LeftShift));
    EXPECT_TRUE(Keyboard::IsHeld(Key::LeftAlt));
    EXPECT_TRUE(Keyboard::WentDown(Key::B));
    EXPECT_FALSE(Keyboard::IsHeld(Key::Count));

    // A new frame forgets that the key went down but keeps it held.
    loop.Frames(1);
    EXPECT_TRUE(Keyboard::IsHeld(Key::B));
    EXPECT_FALSE(Keyboard::WentDown(Key::B)) << "a held key goes down once";
    window->HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_b, true));  // the system's key repeat
    EXPECT_FALSE(Keyboard::WentDown(Key::B));

    window->HandleEvent(KeyEvent(SDL_KEYUP, SDLK_b));
    EXPECT_FALSE(Keyboard::IsHeld(Key::B));
    // No frame has passed since the release, yet a real press counts as going down again, unlike
    // the repeat above.
    window->HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_b));
    EXPECT_TRUE(Keyboard::WentDown(Key::B)) << "pressed again";

    // Key-up events go to the window that has the focus: losing it lets every key go.
    window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(Keyboard::IsHeld(Key::LeftShift));
    EXPECT_FALSE(Keyboard::IsHeld(Key::LeftAlt));
    // B was pressed in this very frame, so losing the focus has to clear the went-down state as
    // well as the held one.
    EXPECT_FALSE(Keyboard::WentDown(Key::B));
    window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
}

TEST(WindowRenderer, TheRendererNamesTheGraphicsDeviceAndHeadlessStaysSoftware) {
    TestSupport::LoopRig rig;
    // The device name is shared by the whole process, so it starts from a known value.
    Engine::SystemInfo::SetGraphicsDeviceName("Software");
    {
        // Lives only inside this block and is gone before the second window opens.
        auto headless = WindowTests::HeadlessWindow(rig.loop.Loop());
        EXPECT_EQ(Engine::SystemInfo::Current().graphicsDeviceName, "Software");
    }
    Engine::WindowOptions options;
    options.width = 200;
    options.height = 300;
    Engine::Window window(rig.loop.Loop(), options);  // a display of the dummy driver, when it has one
    if (window.IsHeadless()) GTEST_SKIP() << "no display to open a window on";
    std::vector<std::string> drivers;
    // Which renderer SDL picks depends on the machine, so the name is checked against all the
    // drivers SDL lists instead of a fixed one.
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        // Zero means success; entries that cannot be read are left out.
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name) drivers.emplace_back(info.name);
    }
    EXPECT_NE(std::find(drivers.begin(), drivers.end(), Engine::SystemInfo::Current().graphicsDeviceName),
              drivers.end())
        << Engine::SystemInfo::Current().graphicsDeviceName << " is not one of SDL's renderers";
    // Puts the shared name back for tests that run later in the same process.
    Engine::SystemInfo::SetGraphicsDeviceName("Software");
}
