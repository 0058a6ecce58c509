#pragma once
#include <memory>

#include "engine/core/MainLoop.h"
#include "engine/window/Window.h"

namespace WindowTests {

// A window drawn off screen at a small size, on the rig's loop.
inline std::unique_ptr<Engine::Window> HeadlessWindow(Engine::MainLoop& loop, int width = 200, int height = 300) {
    Engine::WindowOptions options;
    options.headless = true;
    options.width = width;
    options.height = height;
    return std::make_unique<Engine::Window>(loop, options);
}

}  // namespace WindowTests
