/*
 * Opens an SDL window with a renderer, or falls back to drawing offscreen when a step of that
 * fails, and ties the result to the main loop through two pumps. The input pump drains SDL's queue
 * and turns events into calls on the event system, the keyboard and the loop. The render pump
 * refreshes the size, then has the UI renderer draw through the backend. Capture shares that
 * drawing path but reads the pixels back instead of presenting them.
 */
#include "engine/window/Window.h"

#include <SDL.h>

#include <fstream>
#include <optional>

#include "engine/core/MainLoop.h"
#include "engine/core/TaggedLog.h"
#include "engine/device/SystemInfo.h"
#include "engine/media/ImageCodec.h"
#include "engine/scene/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/window/FontLibrary.h"
#include "engine/window/Keyboard.h"
#include "engine/window/SdlDrawBackend.h"
#include "engine/window/SoftwareDrawBackend.h"
#include "engine/window/TextLayout.h"
#include "engine/window/UiRenderer.h"

namespace Engine {

namespace {
constexpr Engine::TaggedLog ClassLog{"Window"};
}  // namespace

struct Window::SdlState {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool mouseDown = false;

    // The renderer goes first, since it was created for the window.
    ~SdlState() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
};

namespace {

// Measures labels for layout with the same line breaking the renderer uses, at one pixel per canvas unit.
Vector2 MeasureWith(FontLibrary& fonts, const Text& label, float maxWidth) {
    TextLayoutOptions o;
    o.family = label.Font();
    o.boxWidth = label.Wrap() && maxWidth > 0 ? maxWidth : 0;
    o.wrap = label.Wrap();
    o.lineSpacing = label.LineSpacing();
    o.baseSize = label.FontSize();
    // A 64 by 32 sprite gives an aspect of 2; a missing sprite or one without height counts as
    // square, which also avoids dividing by zero.
    o.spriteAspect = [&label](const std::string& name) {
        SpritePtr s = label.FindInlineSprite(name);
        return s && s->Height() > 0 ? float(s->Width()) / float(s->Height()) : 1.f;
    };
    const TextLayoutResult r = TextLayout::Layout(label.Runs(), o, fonts);
    return {r.width, r.height};
}

// Keys not listed here give nullopt, and HandleEvent then leaves Keyboard untouched for both press
// and release.
std::optional<Key> KeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_b: return Key::B;
        default: return std::nullopt;
    }
}

}  // namespace

// headless is read from the member options, because o has already been moved from; this relies on
// options being declared before headless.
Window::Window(MainLoop& l, WindowOptions o) : loop(l), options(std::move(o)), headless(options.headless) {
    options.width = std::max(1, options.width);
    options.height = std::max(1, options.height);
    sdl = std::make_unique<SdlState>();
    if (headless) {
        OpenOffscreen();
    } else {
        Open();
    }
    // Chosen by the renderer, not by the headless option, because Open may have fallen back to
    // offscreen.
    if (sdl->renderer) {
        backend = std::make_unique<SdlDrawBackend>(sdl->renderer);
    } else {
        backend = std::make_unique<SoftwareDrawBackend>();
    }
    fonts = std::make_unique<FontLibrary>();
    ui = std::make_unique<UiRenderer>(*backend, *fonts);
    UpdateScreenSize();
    // The measurer keeps a bare pointer to the fonts, so the destructor has to clear it before
    // they are freed.
    FontLibrary* f = fonts.get();
    Text::SetMeasurer([f](const Text& label, float maxWidth) { return MeasureWith(*f, label, maxWidth); });
    inputPump = loop.AddPump(PumpOrder::Input, "Window input", [this] { PollEvents(); });
    renderPump = loop.AddPump(PumpOrder::Render, "Window render", [this] { Render(); });
}

// The order matters: the pumps stop first so the loop cannot call into a half-destroyed window,
// then the measurer lets go of the fonts. ui was built on the backend and the fonts, and the
// backend on the SDL renderer, so each goes before what it was built on.
Window::~Window() {
    inputPump.Dispose();
    renderPump.Dispose();
    Text::SetMeasurer(nullptr);
    ui.reset();
    fonts.reset();
    backend.reset();
    sdl.reset();
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::Open() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        ClassLog.Warning(std::string("No display, drawing offscreen: ") + SDL_GetError());
        OpenOffscreen();
        return;
    }
    // Set before the window is created, so a later fallback does not start SDL again and the
    // destructor still shuts it down.
    videoStarted = true;
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (options.resizable ? SDL_WINDOW_RESIZABLE : 0);
    sdl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width, options.height, flags);
    if (!sdl->window) {
        ClassLog.Warning(std::string("Cannot open a window, drawing offscreen: ") + SDL_GetError());
        OpenOffscreen();
        return;
    }
    SDL_SetWindowMinimumSize(sdl->window, 180, 320);
    Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    sdl->renderer = SDL_CreateRenderer(sdl->window, -1, rendererFlags);
    if (!sdl->renderer) sdl->renderer = SDL_CreateRenderer(sdl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl->renderer) {
        ClassLog.Warning(std::string("No renderer for the window, drawing offscreen: ") + SDL_GetError());
        // Render and PointScale take a non-null window as one to draw to, so it must be gone
        // before falling back.
        SDL_DestroyWindow(sdl->window);
        sdl->window = nullptr;
        OpenOffscreen();
        return;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdl->renderer, &info) == 0 && info.name) SystemInfo::SetGraphicsDeviceName(info.name);
    // SDL sends SDL_TEXTINPUT events only while text input is on.
    SDL_StartTextInput();
}

void Window::OpenOffscreen() {
    // Also set on a fallback, so IsHeadless tells what was opened rather than what was asked for.
    headless = true;
    if (!videoStarted) {
        // Events only, for the quit request on an interrupt; no video driver is needed offscreen.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        // On failure videoStarted stays false, and PollEvents then returns at once.
        videoStarted = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    }
}

void Window::UpdateScreenSize() {
    int w = options.width;
    int h = options.height;
    // On a high-DPI display the output can be larger than the window, say 1080 by 1920 pixels for
    // 540 by 960. A failed query goes back to the requested size.
    if (sdl->renderer && SDL_GetRendererOutputSize(sdl->renderer, &w, &h) != 0) {
        w = options.width;
        h = options.height;
    }
    if (w != width || h != height) {
        width = w;
        height = h;
        Screen::SetSize(w, h);
    }
}

// Pixels per window unit: an output 1080 wide in a window 540 wide gives 2. Without a window, or
// at zero width, it is 1.
float Window::PointScale() const {
    if (!sdl->window) return 1;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(sdl->window, &ww, &wh);
    return ww > 0 ? float(width) / float(ww) : 1.f;
}

void Window::PollEvents() {
    if (!videoStarted) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
}

void Window::HandleEvent(const SDL_Event& e) {
    EventSystem* events = EventSystem::CurrentOrNull();
    const float scale = PointScale();
    // SDL counts y from the top, the screen from the bottom: at scale 2 and height 1920, a click
    // at (100, 200) becomes (200, 1520).
    auto screenPoint = [&](float x, float y) { return Vector2{x * scale, float(height) - y * scale}; };
    switch (e.type) {
        case SDL_QUIT:
            loop.RequestQuit();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    loop.SetFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // The button may be released while another window has the focus, so running
                    // gestures are cancelled here and a late button-up is ignored.
                    if (events) events->CancelAll();
                    Keyboard::ReleaseAll();  // the key-up events go to whichever window has the focus
                    sdl->mouseDown = false;
                    loop.SetFocus(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    loop.SetPaused(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    loop.SetPaused(false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    UpdateScreenSize();
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also report a touch as a mouse event; taking both would press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;  // touch comes below
            sdl->mouseDown = true;
            if (events) events->PointerDown(0, screenPoint(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !sdl->mouseDown) break;
            sdl->mouseDown = false;
            if (events) events->PointerUp(0, screenPoint(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !events) break;
            if (sdl->mouseDown) {
                events->PointerMove(0, screenPoint(float(e.motion.x), float(e.motion.y)));
            } else {
                events->Hover(screenPoint(float(e.motion.x), float(e.motion.y)));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (!events) break;
            // Finger positions are fractions of the window; pointer 0 is the mouse.
            const Vector2 at{e.tfinger.x * float(width), float(height) - e.tfinger.y * float(height)};
            // The low 30 bits plus 1 stay positive, fit an int and never meet the mouse's 0:
            // finger 5 becomes pointer 6.
            const int id = 1 + int(e.tfinger.fingerId & 0x3FFFFFFF);
            if (e.type == SDL_FINGERDOWN) events->PointerDown(id, at);
            if (e.type == SDL_FINGERMOTION) events->PointerMove(id, at);
            if (e.type == SDL_FINGERUP) events->PointerUp(id, at);
            break;
        }
        case SDL_TEXTINPUT:
            if (events) events->TextInput(e.text.text);
            break;
        case SDL_KEYDOWN:
            if (auto key = KeyOf(e.key.keysym.sym)) Keyboard::Press(*key);
            if (!events) break;
            // Backspace and Enter do not arrive as text input, so they are passed on from the key
            // event.
            if (e.key.keysym.sym == SDLK_BACKSPACE) events->Backspace();
            if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) events->Submit();
            break;
        case SDL_KEYUP:
            if (auto key = KeyOf(e.key.keysym.sym)) Keyboard::Release(*key);
            break;
        default:
            break;
    }
}

void Window::Raise() {
    if (sdl && sdl->window != nullptr) SDL_RaiseWindow(sdl->window);
}

void Window::ApplySleepTimeout() {
    const Screen::SleepTimeout wanted = Screen::GetSleepTimeout();
    // An empty optional never equals a value, so the first frame applies the setting even if it is
    // the default.
    if (wanted == appliedSleepTimeout) return;
    appliedSleepTimeout = wanted;
    if (wanted == Screen::SleepTimeout::NeverSleep) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

void Window::Render() {
    // Nobody sees a headless frame: it is drawn only when captured, so headless frames cost next to nothing.
    if (!sdl->window) return;
    ApplySleepTimeout();
    UpdateScreenSize();
    ui->DrawFrame(width, height);
    backend->Present();
}

TexturePtr Window::Capture() {
    // Needed here too, because Render returns before its own size update when there is no window.
    UpdateScreenSize();
    ui->DrawFrame(width, height);
    auto frame = Texture::Create(width, height);
    auto pixels = frame->EditPixels();
    if (!backend->ReadPixels(pixels.data(), width, height)) {
        ClassLog.Warning(std::string("Cannot read the frame: ") + SDL_GetError());
        return nullptr;
    }
    return frame;
}

bool Window::SaveScreenshot(const std::filesystem::path& file) {
    TexturePtr frame = Capture();
    if (!frame) return false;
    auto png = ImageCodec::EncodePng(*frame);
    if (!png) return false;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    // A file that could not be opened leaves the stream failed as well, so that case is caught
    // here too.
    if (!out) {
        ClassLog.Warning("Cannot write the screenshot " + file.string());
        return false;
    }
    return true;
}

}  // namespace Engine
