/*
 * Finds the graphic under a pointer and turns raw down, move and up calls into handler calls on
 * game objects. PointerDown records a press and a drag target per pointer id, PointerMove may turn
 * the press into a drag, and PointerUp or CancelAll removes the record and ends what was begun.
 * Hover changes are worked out in one place, UpdateHover, by comparing ancestor chains. Handlers
 * can change the hierarchy or cancel pointers while they run, so the code looks pointers up again
 * after calling them and before touching their state.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/CallbackGuard.h"
#include "engine/core/TaggedLog.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine {
namespace {

constexpr Engine::TaggedLog ClassLog{"EventSystem"};

// The newest event system; each one remembers the one before it, and its destructor puts that one
// back.
EventSystem* current = nullptr;

// The nearest object from start upwards with an active and enabled component implementing I.
template <class I>
GameObject* HandlerObject(GameObject* start) {
    for (GameObject* o = start; o; o = o->Parent()) {
        // An inactive or destroyed object is passed over, but the search goes on to its parents.
        if (o->IsDestroyed() || !o->ActiveInHierarchy()) continue;
        for (auto& c : o->Components()) {
            if (c->IsActiveAndEnabled() && dynamic_cast<I*>(c.get())) return o;
        }
    }
    return nullptr;
}

// Runs fn on every active and enabled component of the object that implements I; components that a handler
// destroys or disables on the way are skipped.
template <class I, class F>
bool Execute(GameObject* object, F&& fn) {
    if (!object || object->IsDestroyed()) return false;
    // The matching components are copied with their watchers first, because a handler may add or
    // remove components and upset a loop over the live list. Alive is asked before the pointer is
    // used.
    std::vector<std::pair<Component*, Lifetime::Watcher>> list;
    for (auto& c : object->Components()) {
        if (dynamic_cast<I*>(c.get())) list.emplace_back(c.get(), c->Watch());
    }
    bool any = false;
    for (auto& [c, alive] : list) {
        if (!alive.Alive() || !c->IsActiveAndEnabled()) continue;
        any = true;
        RunGuarded("EventSystem.Execute", [&] { fn(*dynamic_cast<I*>(c)); });
    }
    return any;
}

// Ordered from the object itself up to its root; empty for null.
std::vector<GameObject*> Chain(GameObject* o) {
    std::vector<GameObject*> chain;
    for (; o; o = o->Parent()) chain.push_back(o);
    return chain;
}
}  // namespace

EventSystem::EventSystem() {
    previous = current;
    current = this;
    hover.data.pointerId = -1;
}

EventSystem::~EventSystem() {
    if (current == this) current = previous;
}

EventSystem& EventSystem::Current() {
    if (!current) {
        ClassLog.Error("no event system exists");
        std::abort();
    }
    return *current;
}

EventSystem* EventSystem::CurrentOrNull() { return current; }

Graphic* EventSystem::RaycastTop(Vector2 screen) const {
    thread_local std::vector<Camera*> cameras;
    Camera::AllEnabled(cameras);
    // Overlay canvases are over every camera; then cameras from the top-most (highest depth) down.
    for (int ci = static_cast<int>(cameras.size()); ci >= 0; --ci) {
        const Camera* camera = ci == static_cast<int>(cameras.size()) ? nullptr : cameras[static_cast<size_t>(ci)];
        scratch.clear();
        UiDrawList::Collect(camera, scratch);
        const Canvas* lastCanvas = nullptr;
        bool canvasTakesTouches = false;
        // Items are in drawing order, so walking backwards makes the first one that passes every
        // test the top-most. One that fails is transparent to touches, and the search continues
        // with what lies beneath.
        for (auto it = scratch.rbegin(); it != scratch.rend(); ++it) {
            const UiDrawItem& item = *it;
            const Graphic* g = item.graphic;
            if (!g->RaycastTarget()) continue;
            if (item.canvas != lastCanvas) {  // items come grouped by canvas
                lastCanvas = item.canvas;
                auto* raycaster = item.canvas->GetComponent<GraphicRaycaster>();
                canvasTakesTouches = raycaster && raycaster->IsActiveAndEnabled();
            }
            if (!canvasTakesTouches) continue;
            if (item.clipped && !item.clip.Contains(screen)) continue;
            if (!g->HitTest(screen)) continue;
            if (!CanvasGroup::AllowsRaycasts(g->Object())) continue;
            return const_cast<Graphic*>(g);
        }
    }
    return nullptr;
}

GameObject* EventSystem::HitObject(Vector2 screen) const {
    Graphic* g = RaycastTop(screen);
    return g ? &g->Object() : nullptr;
}

void EventSystem::UpdateHover(Pointer& p, GameObject* hit) {
    GameObject* old = p.enter.Get();
    if (old == hit) return;
    auto oldChain = Chain(old);
    auto newChain = Chain(hit);
    // Objects that contain both keep the pointer: they get neither leave nor enter.
    auto inNew = [&](GameObject* o) { return std::find(newChain.begin(), newChain.end(), o) != newChain.end(); };
    auto inOld = [&](GameObject* o) { return std::find(oldChain.begin(), oldChain.end(), o) != oldChain.end(); };
    // Stored before any handler runs, so exit and enter handlers already see the new object in
    // pointerEnter.
    p.enter = hit;
    p.data.pointerEnter = hit;
    // Exits run from the inside out and stop at the first shared ancestor; enters run from the
    // outside in. Moving from A to B inside one panel gives A an exit and B an enter, and the
    // panel nothing.
    for (GameObject* o : oldChain) {
        if (inNew(o)) break;
        Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(p.data); });
    }
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it) {
        if (inOld(*it)) continue;
        Execute<IPointerEnterHandler>(*it, [&](IPointerEnterHandler& h) { h.OnPointerEnter(p.data); });
    }
}

void EventSystem::PointerDown(int pointerId, Vector2 screen, PointerEventData::Button button) {
    // A second down for an id still held first ends the earlier press, so each down gets its up.
    if (pointers.count(pointerId)) PointerUp(pointerId, screen);
    // References into a std::map survive changes to other entries, so p stays usable as long as
    // this id has not been erased; the lookups below check that.
    Pointer& p = pointers[pointerId];
    p.data = PointerEventData{};
    p.data.pointerId = pointerId;
    p.data.button = button;
    p.data.position = screen;
    p.data.pressPosition = screen;
    p.data.eligibleForClick = true;
    GameObject* hit = HitObject(screen);
    p.data.rawPointerPress = hit;
    UpdateHover(p, hit);

    // Pressing elsewhere moves the focus: to the pressed selectable, or to nothing.
    GameObject* selectTarget = HandlerObject<ISelectHandler>(hit);
    if (selectTarget != selected.Get()) SetSelected(selectTarget);

    auto found = pointers.find(pointerId);
    if (found == pointers.end()) return;  // a handler cancelled the pointers
    // The press belongs to the nearest pointer-down handler; a click handler takes it only when
    // there is none. PointerUp compares this object with the click target.
    GameObject* press = HandlerObject<IPointerDownHandler>(hit);
    if (press) {
        Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(p.data); });
    } else {
        press = HandlerObject<IPointerClickHandler>(hit);
    }
    found = pointers.find(pointerId);
    if (found == pointers.end()) return;
    p.press = press;
    p.data.pointerPress = press;
    p.data.clickTime = lastClickTime;
    GameObject* drag = HandlerObject<IDragHandler>(hit);
    p.drag = drag;
    p.data.pointerDrag = drag;
    if (drag) {
        // Runs at the press, before any movement, and gets the live data: a handler that clears
        // useDragThreshold here makes the next move start the drag at once.
        Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p.data); });
    }
}

void EventSystem::PointerMove(int pointerId, Vector2 screen) {
    auto found = pointers.find(pointerId);
    if (found == pointers.end()) return;
    Pointer& p = found->second;
    p.data.delta = screen - p.data.position;
    p.data.position = screen;
    UpdateHover(p, HitObject(screen));
    // An enter or exit handler may have called CancelAll, which would leave p dangling.
    if (!pointers.count(pointerId)) return;
    GameObject* drag = p.drag.Get();
    if (drag && !p.data.dragging) {
        // Measured from the press point, not from the previous move, so slow movements add up.
        // With a threshold of 10, a press at (0, 0) moved to (6, 0) is no drag yet; at (6, 8) the
        // distance is exactly 10 and it begins.
        bool far = Vector2::Distance(screen, p.data.pressPosition) >= dragThreshold;
        if (far || !p.data.useDragThreshold) {
            p.data.dragging = true;
            Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p.data); });
            if (!pointers.count(pointerId)) return;
            // A drag is no click: whatever took the press is released now.
            GameObject* press = p.press.Get();
            // When the same object takes both press and drag, it keeps its press and can still be
            // clicked on release.
            if (press && press != drag) {
                Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
                p.data.eligibleForClick = false;
                p.press = nullptr;
                p.data.pointerPress = nullptr;
            }
        }
    }
    if (!pointers.count(pointerId)) return;
    drag = p.drag.Get();
    // The move that begins a drag also delivers its first OnDrag.
    if (drag && p.data.dragging) Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(p.data); });
}

void EventSystem::PointerUp(int pointerId, Vector2 screen) {
    auto found = pointers.find(pointerId);
    if (found == pointers.end()) return;
    // The map is ordered by id, so this is the lowest id held: with 0 and 1 down, lifting 0
    // counts, and afterwards 1 is the first.
    const bool first = found == pointers.begin();
    // Taken out first, so that a handler asking for the touches sees this one lifted.
    Pointer p = std::move(found->second);
    pointers.erase(found);
    // A finger lifted where its last move ended still carries that move.
    const Vector2 lastMove = screen == p.data.position ? p.data.delta : screen - p.data.position;
    p.data.delta = screen - p.data.position;
    p.data.position = screen;
    GameObject* hit = HitObject(screen);
    GameObject* press = p.press.Get();
    if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
    GameObject* clickTarget = HandlerObject<IPointerClickHandler>(hit);
    // Read again, since the up handler may have destroyed the object.
    press = p.press.Get();
    // The nearest click handler under the lift point must be the pressed object itself. If a child
    // took the press with a pointer-down handler and only its parent handles clicks, no click
    // follows.
    if (press && press == clickTarget && p.data.eligibleForClick) {
        p.data.clickCount = 1;
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(p.data); });
    }
    GameObject* drag = p.drag.Get();
    if (drag && p.data.dragging) Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(p.data); });
    p.data.dragging = false;
    // A lifted finger leaves whatever it was over.
    UpdateHover(p, nullptr);
    if (first) {
        p.data.delta = lastMove;
        firstPointerLifted.OnNext(p.data);
    }
}

void EventSystem::Hover(Vector2 screen) {
    hover.data.position = screen;
    UpdateHover(hover, HitObject(screen));
}

void EventSystem::CancelAll() {
    // The ids are copied because handlers may add or remove pointers during the loop; an id that
    // has gone meanwhile is skipped.
    std::vector<int> ids;
    for (auto& [id, p] : pointers) ids.push_back(id);
    for (int id : ids) {
        auto found = pointers.find(id);
        if (found == pointers.end()) continue;
        Pointer p = std::move(found->second);
        pointers.erase(found);
        // Up and end-drag are sent so that handlers can drop their pressed or dragging state, but
        // there is no click, and firstPointerLifted stays silent.
        if (GameObject* press = p.press.Get()) {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
        }
        if (GameObject* drag = p.drag.Get(); drag && p.data.dragging) {
            Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(p.data); });
        }
        UpdateHover(p, nullptr);
    }
    UpdateHover(hover, nullptr);
}

// True while at least one pointer is down, whatever its id.
bool EventSystem::PrimaryPointerHeld() const { return !pointers.empty(); }

void EventSystem::SetSelected(GameObject* object) {
    GameObject* old = selected.Get();
    if (old == object) return;
    // Set before the handlers run, so OnDeselect sees the new selection. If that handler selects
    // something else, the check below leaves out OnSelect for the object that lost its turn.
    selected = object;
    if (old) Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    if (object && selected.Get() == object) {
        Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
    }
}

void EventSystem::TextInput(const char* utf8) {
    if (!utf8) return;
    // Goes to the selected object alone, not to its ancestors; with nothing selected Execute gets
    // null and the input is dropped.
    Execute<ITextInputHandler>(selected.Get(), [&](ITextInputHandler& h) { h.OnTextInput(utf8); });
}

void EventSystem::Backspace() {
    Execute<ITextInputHandler>(selected.Get(), [](ITextInputHandler& h) { h.OnBackspace(); });
}

void EventSystem::Submit() {
    Execute<ITextInputHandler>(selected.Get(), [](ITextInputHandler& h) { h.OnSubmit(); });
}

int PointerInput::TouchCount() {
    auto* e = EventSystem::CurrentOrNull();
    // Without an event system no pointer counts as down, so components can ask at any time.
    return e ? e->TouchCount() : 0;
}

bool PointerInput::PrimaryPointerHeld() {
    auto* e = EventSystem::CurrentOrNull();
    return e && e->PrimaryPointerHeld();
}

}  // namespace Engine
