#pragma once
#include <cstdint>

namespace Engine {

// The keys the app asks about by name.
enum class Key { LeftShift, LeftAlt, B, Count };

// Which keys are held and which went down in the current frame, as the window last saw them (a key that went
// down counts for the frame in which the window read it). Main thread only; tests press keys directly.
class Keyboard {
public:
    static bool IsHeld(Key key);
    // True during the frame (of the current main loop) in which the key went down.
    static bool WentDown(Key key);

    static void Press(Key key);
    static void Release(Key key);
    // Every key up (the window lost focus; a test starts afresh).
    static void ReleaseAll();
};

}  // namespace Engine
