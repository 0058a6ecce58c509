#pragma once
#include <map>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/core/Subject.h"
#include "engine/scene/ObjectRef.h"
#include "engine/scene/Vector2.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiDrawList.h"

namespace Engine {

class GameObject;
class Graphic;

// Turns pointer input into pointer events: a press hits the top-most touch target (the last drawn graphic
// under the point that is a raycast target, in a canvas with an enabled raycaster, not blocked by a canvas
// group and inside its masks) and goes to the nearest handler on it or its ancestors; moves produce enter and
// leave, drags past a threshold become drag events, and a release on the pressed object is a click. The
// window and the tests' PointerSimulator feed the same calls. The newest one is Current().
class EventSystem {
public:
    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    static EventSystem& Current();
    static EventSystem* CurrentOrNull();

    void PointerDown(int pointerId, Vector2 screen, PointerEventData::Button button = PointerEventData::Button::Left);
    void PointerMove(int pointerId, Vector2 screen);
    void PointerUp(int pointerId, Vector2 screen);
    // A mouse moving with no button held (enter and leave only).
    void Hover(Vector2 screen);
    // Ends every pointer at once (the window lost focus): release without click.
    void CancelAll();

    // Keyboard input for the selected object.
    void TextInput(const char* utf8);
    void Backspace();
    void Submit();

    GameObject* Selected() const { return selected.Get(); }
    // Selects an object (focus), deselecting the previous one; none clears the focus.
    void SetSelected(GameObject* object);

    // Pointers currently down, and whether the first of them (the primary pointer) is held.
    int TouchCount() const { return static_cast<int>(pointers.size()); }
    bool PrimaryPointerHeld() const;
    bool IsPointerOverUi(Vector2 screen) const { return RaycastTop(screen) != nullptr; }

    // The top-most touch target under a screen point, or none.
    Graphic* RaycastTop(Vector2 screen) const;
    // Each lift of the first pointer down (the first touch); its delta is the pointer's last movement (up to the
    // lift, or of its last move when it was lifted where that move ended).
    const Observable<PointerEventData>& OnFirstPointerLifted() const { return firstPointerLifted; }
    float DragThreshold() const { return dragThreshold; }
    void SetDragThreshold(float pixels) { dragThreshold = pixels; }

private:
    struct Pointer {
        PointerEventData data;
        ObjectRef<GameObject> enter;
        ObjectRef<GameObject> press;
        ObjectRef<GameObject> drag;
    };
    void UpdateHover(Pointer& p, GameObject* hit);
    GameObject* HitObject(Vector2 screen) const;

    EventSystem* previous = nullptr;
    std::map<int, Pointer> pointers;
    Pointer hover;
    ObjectRef<GameObject> selected;
    float dragThreshold = 10;
    Subject<PointerEventData> firstPointerLifted;
    double lastClickTime = -1;
    mutable std::vector<UiDrawItem> scratch;
};

// Pointer state for components (press effects): the number of pointers down and the primary pointer.
class PointerInput {
public:
    static int TouchCount();
    static bool PrimaryPointerHeld();
};

}  // namespace Engine
