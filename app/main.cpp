// The desktop build of the phone client: runs the app's main loop, in a window or headless.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/MainLoop.h"
#include "engine/core/SystemClock.h"

int main(int argc, char** argv) {
    int frames = -1;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) frames = std::atoi(argv[++i]);
    }
    Engine::SystemClock clock;
    Engine::MainLoop loop(clock);
    const double step = 1.0 / loop.GetTime().TargetFrameRate();
    for (int n = 0; (frames < 0 || n < frames) && !loop.QuitRequested(); ++n) loop.Frame(step);
    return 0;
}
