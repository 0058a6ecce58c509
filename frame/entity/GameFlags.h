#pragma once

namespace Korvane::Entity {

// Process-wide flags: a soft reboot keeps them, a new start of the app begins with every flag false.
class GameFlags {
public:
    static bool DebugMode() { return debugMode; }
    static void SetDebugMode(bool value) { debugMode = value; }

    static constexpr int MaxFreeLives = 2;

    static inline bool Registered = false;      // a registration succeeded in this run
    static inline bool PlayedGame = false;      // cleared by the weekly-wall page when found set
    static inline bool GotPushForGame = false;  // a push notification opened the app

private:
    static inline bool debugMode = false;
};

}  // namespace Korvane::Entity
