/*
 * Turns scripted gestures into event system calls for one pointer id, keeping the last point and
 * the down state between calls, so a move goes out as a pointer move while pressed and as a hover
 * otherwise.
 */
#include "engine/ui/PointerSimulator.h"

#include "engine/ui/EventSystem.h"

namespace Engine {

void PointerSimulator::Press(Vector2 screen) {
    position = screen;
    down = true;
    events.PointerDown(pointerId, screen);
}

void PointerSimulator::MoveTo(Vector2 screen, int steps) {
    if (steps < 1) steps = 1;
    Vector2 from = position;
    for (int i = 1; i <= steps; ++i) {
        // Four steps from x 0 to 100 give 25, 50, 75 and 100, the last landing on the target.
        position = Vector2::Lerp(from, screen, static_cast<float>(i) / static_cast<float>(steps));
        if (down) {
            events.PointerMove(pointerId, position);
        } else {
            events.Hover(position);
        }
    }
}

void PointerSimulator::Release() { ReleaseAt(position); }

void PointerSimulator::ReleaseAt(Vector2 screen) {
    position = screen;
    down = false;
    events.PointerUp(pointerId, screen);
}

void PointerSimulator::Click(Vector2 screen) {
    Press(screen);
    Release();
}

void PointerSimulator::Drag(Vector2 from, Vector2 to, int steps) {
    Press(from);
    MoveTo(to, steps);
    Release();
}

}  // namespace Engine
