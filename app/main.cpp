// The desktop build of the phone client: runs the app's main loop in a phone-shaped window, or headless
// (offscreen drawing, no sound device) for tests, CI and scripted runs.
#include <SDL.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "app/ClientStart.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/SystemClock.h"
#include "engine/device/IDesktopNotifications.h"
#include "engine/media/GeneratedArt.h"
#include "engine/media/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/window/Window.h"

namespace {

struct Options {
    bool headless = false;
    std::optional<long> frames;
    std::string screenshot;
    bool help = false;
    std::string error;
};

constexpr const char* usage =
    "usage: korvane [--headless] [--frames N] [--screenshot FILE]\n"
    "  --headless         no window and no sound device; frames are drawn offscreen\n"
    "  --frames N         run N frames, then quit\n"
    "  --screenshot FILE  write the last frame as PNG when the app quits (after 60 frames when no\n"
    "                     --frames is given)\n";

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--frames" || arg == "--screenshot") {
            if (i + 1 >= argc) {
                o.error = std::string(arg) + " needs a value";
                return o;
            }
            const std::string_view value = argv[++i];
            if (arg == "--screenshot") {
                o.screenshot = value;
                continue;
            }
            long n = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            if (ec != std::errc() || end != value.data() + value.size() || n < 0) {
                o.error = "--frames takes a whole number of frames, not \"" + std::string(value) + "\"";
                return o;
            }
            o.frames = n;
        }
        // Other arguments belong to the app (server choice and the like) and are left to it.
    }
    if (!o.screenshot.empty() && !o.frames) o.frames = 60;
    return o;
}

int Run(const Options& options) {
    Engine::SystemClock clock;
    Engine::MainLoop loop(clock);
    Engine::SceneManager scenes(loop);
    Engine::EventSystem events;
    std::unique_ptr<Engine::IAudioBackend> sound;
    if (options.headless) {
        sound = std::make_unique<Engine::NullAudioBackend>();
    } else {
        sound = std::make_unique<Engine::SdlAudioBackend>();
    }
    Engine::AudioMixer mixer(std::move(sound), &loop);
    Engine::GeneratedArt::RegisterAll(Engine::Resources::Shared());

    Engine::WindowOptions windowOptions;
    windowOptions.headless = options.headless;
    Engine::Window window(loop, windowOptions);
    // The platform's services and the registered scenes; it goes before the window and the loop do.
    Korvane::Scenes::ClientStart client(loop, scenes, &window);
    // A click on one of the app's desktop notifications brings the app to the front.
    Engine::Subscription raise;
    if (auto* notifications = client.Platform().TryGet<Engine::IDesktopNotifications>()) {
        raise = notifications->OnClicked().Subscribe([&window](uint32_t) { window.Raise(); });
    }

    if (scenes.IsRegistered("Boot")) scenes.LoadScene("Boot");

    // Headless runs take fixed steps, so the same run draws the same frames; a window follows real time.
    // Both keep to the target frame rate in real time, since servers and their timeouts run in real time.
    using Steady = std::chrono::steady_clock;
    const double step = 1.0 / loop.GetTime().TargetFrameRate();
    auto last = Steady::now();
    for (long n = 0; (!options.frames || n < *options.frames) && !loop.QuitRequested(); ++n) {
        const auto now = Steady::now();
        double delta = std::chrono::duration<double>(now - last).count();
        last = now;
        if (window.IsHeadless() || n == 0) delta = step;
        loop.Frame(delta < 0.1 ? delta : 0.1);
        const double spent = std::chrono::duration<double>(Steady::now() - now).count();
        if (spent < step) SDL_Delay(static_cast<Uint32>((step - spent) * 1000));
    }

    if (!options.screenshot.empty() && !window.SaveScreenshot(options.screenshot)) {
        std::fprintf(stderr, "korvane: cannot write the screenshot %s\n", options.screenshot.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = Parse(argc, argv);
    if (options.help) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (!options.error.empty()) {
        std::fprintf(stderr, "korvane: %s\n%s", options.error.c_str(), usage);
        return 2;
    }
    if (options.headless) {
        // The dummy drivers keep a headless run off any display and sound card.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    const int result = Run(options);
    SDL_Quit();  // also closes the system bus connections the video and audio drivers opened
    return result;
}
