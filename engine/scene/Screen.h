#pragma once
#include <cstdint>

#include "engine/scene/Rect.h"

namespace Engine {

// The display the app draws on: its size in pixels and its safe area (the part not covered by notches or
// rounded corners, y from the bottom edge). The window sets it when it opens or is resized; tests set it
// directly. Version() grows with each change so that canvases rescale only when needed.
class Screen {
public:
    static int Width();
    static int Height();
    static Rect SafeArea();
    static float Dpi();
    static uint64_t Version();

    // Sets the size; the safe area becomes the whole screen unless one was set explicitly afterwards.
    static void SetSize(int width, int height);
    static void SetSafeArea(Rect area);
    static void SetDpi(float dpi);
    // Whether the display may dim and sleep while the app runs: NeverSleep keeps it awake, SystemSetting gives the
    // device's own timeout back. The window applies it at its next frame. A desktop keeps its display awake
    // while the app runs until asked otherwise, so NeverSleep is where it starts.
    enum class SleepTimeout { SystemSetting, NeverSleep };
    static SleepTimeout GetSleepTimeout();
    static void SetSleepTimeout(SleepTimeout value);
    // Back to the default phone-shaped 540 x 960 with no inset (tests start from here).
    static void Reset();
};

}  // namespace Engine
