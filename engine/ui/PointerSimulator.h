#pragma once
#include "engine/scene/Vector2.h"

namespace Engine {

class EventSystem;

// Presses, drags and releases at screen points, for tests, through the same path as the window's input.
// Drags move in steps so that drag handlers see intermediate positions.
class PointerSimulator {
public:
    explicit PointerSimulator(EventSystem& events, int pointerId = 0) : events(events), pointerId(pointerId) {}

    void Press(Vector2 screen);
    void MoveTo(Vector2 screen, int steps = 1);
    void Release();
    void ReleaseAt(Vector2 screen);
    // Press and release at one point.
    void Click(Vector2 screen);
    // Press at from, move to to in steps, release there.
    void Drag(Vector2 from, Vector2 to, int steps = 5);
    Vector2 Position() const { return position; }
    bool IsDown() const { return down; }

private:
    EventSystem& events;
    int pointerId;
    Vector2 position;
    bool down = false;
};

}  // namespace Engine
