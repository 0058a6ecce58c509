/*
 * Flattens canvas hierarchies into one ordered list of graphics. CollectAll() goes through the
 * enabled cameras and then the overlay; for each, Collect() lets CanvasesOf() select and sort the
 * root canvases, and Walk() descends each one depth first, handing alpha and clip down. Items are
 * appended to the caller's list, which is not cleared here, whereas CanvasesOf() clears its own
 * output. The scratch vectors are per thread and keep their capacity between calls.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>

#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"

namespace Engine {
namespace {

// An object still to visit, with what it inherits from its ancestors. The clip has meaning only
// while clipped is true.
struct Frame {
    const GameObject* object;
    float alpha;
    bool clipped;
    Rect clip;
};

void Walk(const Canvas& canvas, std::vector<UiDrawItem>& out) {
    thread_local std::vector<Frame> stack;
    stack.clear();
    stack.push_back({&canvas.Object(), 1.0f, false, {}});
    while (!stack.empty()) {
        Frame f = stack.back();
        stack.pop_back();
        const GameObject& o = *f.object;
        // Leaving here means the children are never pushed, so the whole subtree is dropped.
        if (!o.ActiveInHierarchy()) continue;
        float alpha = f.alpha;
        bool clipped = f.clipped;
        Rect clip = f.clip;
        bool skip = false;
        // The object's own components first: a nested disabled canvas hides its subtree, groups fade it,
        // masks clip it.
        uint32_t roles = 0;
        for (auto& c : o.Components()) {
            Component* comp = c.get();
            uint32_t r = comp->RoleFlags();
            if (r == 0) continue;
            roles |= r;
            // The canvas being walked is exempt, since CanvasesOf() has already checked it.
            if ((r & UiRoles::Canvas) && comp != &canvas && !comp->Enabled()) {
                skip = true;
                break;
            }
            if ((r & UiRoles::CanvasGroup) && comp->IsActiveAndEnabled()) {
                auto* group = static_cast<CanvasGroup*>(comp);
                // Nested groups multiply: 0.5 inside 0.8 gives 0.4. A group that ignores its
                // parents starts again from its own alpha.
                alpha = group->IgnoreParentGroups() ? group->Alpha() : alpha * group->Alpha();
            } else if ((r & UiRoles::RectMask) && comp->IsActiveAndEnabled()) {
                if (auto* rect = o.GetRectTransform()) {
                    Rect m = rect->WorldRect();
                    // The outermost mask sets the clip and each further one can only narrow it.
                    clip = clipped ? Rect::Intersect(clip, m) : m;
                    clipped = true;
                }
            }
        }
        if (skip) continue;
        // A second pass, so that groups and masks on this object affect its own graphics whatever
        // the component order.
        if (roles & UiRoles::Graphic) {
            for (auto& c : o.Components()) {
                Component* comp = c.get();
                if (!(comp->RoleFlags() & UiRoles::Graphic) || !comp->IsActiveAndEnabled()) continue;
                out.push_back({static_cast<const Graphic*>(comp), &canvas, alpha, clipped, clip});
            }
        }
        const auto& kids = o.Children();
        // Pushed in reverse because the stack pops the last entry first: the first sibling and its
        // whole subtree come out before the second.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back({*it, alpha, clipped, clip});
    }
}

}  // namespace

void UiDrawList::CanvasesOf(const Camera* camera, std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : Canvas::All()) {
        if (!c->IsActiveAndEnabled() || !c->IsRootCanvas()) continue;
        const Camera* own = c->GetCamera();
        if (own != camera) continue;
        out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->SortingOrder() != b->SortingOrder() ? a->SortingOrder() < b->SortingOrder()
                                                      : a->CreationSequence() < b->CreationSequence();
    });
}

void UiDrawList::Collect(const Camera* camera, std::vector<UiDrawItem>& out) {
    thread_local std::vector<Canvas*> canvases;
    CanvasesOf(camera, canvases);
    for (Canvas* c : canvases) Walk(*c, out);
}

void UiDrawList::CollectAll(std::vector<UiDrawItem>& out) {
    thread_local std::vector<Camera*> cameras;
    Camera::AllEnabled(cameras);
    for (Camera* cam : cameras) Collect(cam, out);
    Collect(nullptr, out);
}

}  // namespace Engine
