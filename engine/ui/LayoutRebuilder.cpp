/*
 * Holds one shared queue of dirty controllers and works it off through a pump on the main loop.
 * LayoutController::MarkDirty feeds the queue through Add, which also makes sure that the pump
 * runs on the current loop. RebuildDirty empties it in passes, while ForceRebuildLayoutImmediate
 * rebuilds one subtree without waiting for the pump. The size functions serve the groups during a
 * rebuild: they combine what a nested group, the graphics and a LayoutElement say about one
 * object.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <vector>

#include "engine/core/MainLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"

namespace Engine {
namespace {
struct State {
    std::vector<LayoutController*> dirty;
    uint64_t loopSerial = 0;  // the loop that runs the pump; by serial, as a new loop may reuse an old address
    Subscription pump;
};
State& S() {
    static State state;
    return state;
}

int Depth(const GameObject& o) {
    int d = 0;
    for (const GameObject* p = o.Parent(); p; p = p->Parent()) ++d;
    return d;
}

// Does nothing when the pump already belongs to this loop. Without a loop the controller still
// gets queued, and a later Add tries again.
void EnsurePump() {
    auto& s = S();
    MainLoop* loop = MainLoop::CurrentOrNull();
    if (!loop || loop->Serial() == s.loopSerial) return;
    s.loopSerial = loop->Serial();
    // After the scene's late step (loads, destruction), before drawing.
    s.pump = loop->AddPump(static_cast<PumpOrder>(static_cast<int>(PumpOrder::LateScene) + 50), "UI.Layout",
                           [] { LayoutRebuilder::RebuildDirty(); });
}

// The first active and enabled component of the type; disabled ones are passed over, so they do
// not hide a later enabled one.
template <class T>
T* Enabled(const GameObject& o) {
    for (auto& c : o.Components()) {
        auto* t = dynamic_cast<T*>(c.get());
        if (t && t->IsActiveAndEnabled()) return t;
    }
    return nullptr;
}
}  // namespace

void LayoutRebuilder::Add(LayoutController& controller) {
    EnsurePump();
    S().dirty.push_back(&controller);
}

void LayoutRebuilder::Remove(LayoutController& controller) { std::erase(S().dirty, &controller); }

size_t LayoutRebuilder::DirtyCount() { return S().dirty.size(); }

void LayoutRebuilder::RebuildDirty() {
    auto& s = S();
    // A rebuild may mark other controllers, which land in the emptied queue and get their turn in
    // the next pass. The limit of 8 ends layouts that keep marking each other; what is still
    // queued then waits for the next call.
    for (int pass = 0; pass < 8 && !s.dirty.empty(); ++pass) {
        std::vector<LayoutController*> list;
        list.swap(s.dirty);
        // Cleared before any rebuild runs, as MarkDirty ignores a controller whose flag is still
        // set and its new mark would be lost.
        for (auto* c : list) c->dirty = false;
        // Deepest first: a group sizes itself from children that are already laid out.
        std::stable_sort(list.begin(), list.end(), [](LayoutController* a, LayoutController* b) {
            return Depth(a->Object()) > Depth(b->Object());
        });
        for (auto* c : list) {
            // An inactive controller is dropped from the queue; the base OnEnable marks it again.
            if (!c->IsActiveAndEnabled()) continue;
            c->rebuilding = true;
            c->RebuildLayout();
            c->rebuilding = false;
        }
    }
}

// Reaches the object and its direct parent only; groups further up are not marked here.
void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
    auto mark = [](GameObject& o) {
        for (auto& c : o.Components()) {
            if (auto* lc = dynamic_cast<LayoutController*>(c.get()); lc && lc->IsActiveAndEnabled()) lc->MarkDirty();
        }
    };
    mark(rect.Object());
    if (GameObject* parent = rect.Object().Parent()) mark(*parent);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    std::vector<LayoutController*> list;
    for (auto* c : rect.Object().GetComponentsInChildren<LayoutController>()) {
        if (c->IsActiveAndEnabled()) list.push_back(c);
    }
    std::stable_sort(list.begin(), list.end(), [](LayoutController* a, LayoutController* b) {
        return Depth(a->Object()) > Depth(b->Object());
    });
    for (auto* c : list) {
        // Leaves the queue first, so that the frame's pass does not repeat the work. There is a
        // single pass here: controllers marked by these rebuilds stay queued for RebuildDirty.
        if (c->dirty) {
            c->dirty = false;
            Remove(*c);
        }
        c->rebuilding = true;
        c->RebuildLayout();
        c->rebuilding = false;
    }
}

// An enabled group hides the graphics beside it; without one, graphics of 80x20 and 60x30 give
// 80x30. The element then overrides each axis on its own and its minimum comes last: preferred
// width 50 with minimum width 70 gives 70.
Vector2 LayoutRebuilder::PreferredSize(const RectTransform& rect) {
    const GameObject& o = rect.Object();
    Vector2 size{};
    if (auto* group = Enabled<LayoutGroup>(o)) {
        size = group->PreferredSize();
    } else {
        for (auto& c : o.Components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->IsActiveAndEnabled()) continue;
            Vector2 p = g->PreferredSize();
            size = {std::max(size.x, p.x), std::max(size.y, p.y)};
        }
    }
    if (auto* e = Enabled<LayoutElement>(o)) {
        if (e->PreferredWidth() >= 0) size.x = e->PreferredWidth();
        if (e->PreferredHeight() >= 0) size.y = e->PreferredHeight();
        if (e->MinWidth() >= 0) size.x = std::max(size.x, e->MinWidth());
        if (e->MinHeight() >= 0) size.y = std::max(size.y, e->MinHeight());
    }
    return size;
}

// Graphics add nothing here, so an object with neither group nor element has a minimum of 0.
Vector2 LayoutRebuilder::MinSize(const RectTransform& rect) {
    const GameObject& o = rect.Object();
    Vector2 size{};
    if (auto* group = Enabled<LayoutGroup>(o)) size = group->MinSize();
    if (auto* e = Enabled<LayoutElement>(o)) {
        if (e->MinWidth() >= 0) size.x = e->MinWidth();
        if (e->MinHeight() >= 0) size.y = e->MinHeight();
    }
    return size;
}

// Only an element supplies weights; a nested group's own flexible children do not count for its
// parent.
Vector2 LayoutRebuilder::FlexibleSize(const RectTransform& rect) {
    Vector2 size{};
    if (auto* e = Enabled<LayoutElement>(rect.Object())) {
        if (e->FlexibleWidth() >= 0) size.x = e->FlexibleWidth();
        if (e->FlexibleHeight() >= 0) size.y = e->FlexibleHeight();
    }
    return size;
}

}  // namespace Engine
