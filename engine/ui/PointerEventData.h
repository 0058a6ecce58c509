#pragma once
#include "engine/scene/Vector2.h"

namespace Engine {

class GameObject;

// What a pointer (mouse or finger) is doing, handed to the pointer handlers. Positions are screen pixels,
// origin lower-left, y up.
struct PointerEventData {
    enum class Button { Left, Right, Middle };

    int pointerId = 0;
    Button button = Button::Left;
    Vector2 position;
    Vector2 pressPosition;
    Vector2 delta;             // movement since the previous event of this pointer
    GameObject* pointerEnter = nullptr;   // the object the pointer is over
    GameObject* pointerPress = nullptr;   // the object that took the press
    GameObject* pointerDrag = nullptr;    // the object that takes the drag
    GameObject* rawPointerPress = nullptr;  // the object hit at press time, handler or not
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0;
    bool used = false;

    void Use() { used = true; }
};

}  // namespace Engine
