/*
 * Keeps the display's values in one shared state, created on first use. Changes to size, safe area
 * or dpi raise version, even when the new value equals the old; the sleep timeout does not.
 */
#include "engine/scene/Screen.h"

namespace Engine {
namespace {
struct ScreenState {
    int width = 540;
    int height = 960;
    Rect safeArea{0, 0, 540, 960};
    float dpi = 160;
    uint64_t version = 1;
    Screen::SleepTimeout sleepTimeout = Screen::SleepTimeout::NeverSleep;
};
ScreenState& State() {
    static ScreenState state;
    return state;
}
}  // namespace

int Screen::Width() { return State().width; }
int Screen::Height() { return State().height; }
Rect Screen::SafeArea() { return State().safeArea; }
float Screen::Dpi() { return State().dpi; }
uint64_t Screen::Version() { return State().version; }

void Screen::SetSize(int width, int height) {
    auto& s = State();
    s.width = width > 0 ? width : 0;
    s.height = height > 0 ? height : 0;
    // Overwrites a safe area set earlier, so SetSafeArea has to come after SetSize.
    s.safeArea = Rect(0, 0, static_cast<float>(s.width), static_cast<float>(s.height));
    ++s.version;
}

void Screen::SetSafeArea(Rect area) {
    State().safeArea = area;
    ++State().version;
}

void Screen::SetDpi(float dpi) {
    State().dpi = dpi;
    ++State().version;
}

Screen::SleepTimeout Screen::GetSleepTimeout() { return State().sleepTimeout; }
void Screen::SetSleepTimeout(SleepTimeout value) { State().sleepTimeout = value; }

void Screen::Reset() {
    // The count is carried over: a reader that remembers version 7 sees 8 after a reset, not 1
    // again.
    auto version = State().version;
    State() = ScreenState{};
    State().version = version + 1;
}

}  // namespace Engine
