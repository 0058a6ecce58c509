#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Subscription.h"
#include "engine/media/Texture.h"
#include "engine/window/IScreenCapture.h"
#include "engine/scene/Screen.h"

union SDL_Event;

namespace Engine {

class FontLibrary;
class IDrawBackend;
class MainLoop;
class UiRenderer;

struct WindowOptions {
    int width = 540;
    int height = 960;
    std::string title = "Korvane";
    // No window: an offscreen software renderer of the same size and no sound device, for tests, CI and
    // scripted runs. The same frames draw the same pixels on every machine.
    bool headless = false;
    bool resizable = true;
    bool vsync = true;
};

// The app's window: opens a phone-shaped SDL window (or the offscreen target when headless, or when no
// display can be opened), keeps the screen size up to date, turns mouse, touch and keyboard input into the
// pointer and text events of the current event system, feeds focus, pause and quit to the main loop, and
// draws every frame. Input runs at the loop's input step, drawing at its render step. Text labels measure
// with the window's fonts while it is open.
class Window final : public IScreenCapture {
public:
    Window(MainLoop& loop, WindowOptions options = {});
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool IsHeadless() const { return headless; }
    int Width() const { return width; }
    int Height() const { return height; }

    // Reads pending SDL events (the loop does it at its input step).
    void PollEvents();
    // Handles one event as the window does for input from the system.
    void HandleEvent(const SDL_Event& event);
    // Draws and shows the frame (the loop does it at its render step); headless, frames are drawn only by
    // Capture.
    void Render();

    // Brings the window to the front (a click on one of the app's desktop notifications); nothing headless.
    void Raise();

    // The current frame, drawn afresh into the target and read back, RGBA.
    TexturePtr Capture() override;
    // Capture() written as PNG; false (logged) when it cannot be written.
    bool SaveScreenshot(const std::filesystem::path& file);

    FontLibrary& Fonts() { return *fonts; }
    UiRenderer& Renderer() { return *ui; }

private:
    void Open();
    void OpenOffscreen();
    void UpdateScreenSize();
    // The screen-sleep setting the app asked for, handed to the desktop's screen saver when it changes.
    void ApplySleepTimeout();
    float PointScale() const;

    MainLoop& loop;
    WindowOptions options;
    bool headless;
    int width = 0;
    int height = 0;
    bool videoStarted = false;
    std::optional<Screen::SleepTimeout> appliedSleepTimeout;  // none until the first frame applies one
    struct SdlState;
    std::unique_ptr<SdlState> sdl;
    std::unique_ptr<IDrawBackend> backend;
    std::unique_ptr<FontLibrary> fonts;
    std::unique_ptr<UiRenderer> ui;
    Subscription inputPump;
    Subscription renderPump;
};

}  // namespace Engine
