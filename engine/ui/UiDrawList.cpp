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
        if (!o.ActiveInHierarchy()) continue;
        float alpha = f.alpha;
        bool clipped = f.clipped;
        Rect clip = f.clip;
        bool skip = false;
        // The object's own components first: a nested disabled canvas hides its subtree, groups fade it,
        // masks clip it.
        for (auto& c : o.Components()) {
            Component* comp = c.get();
            if (auto* nested = dynamic_cast<Canvas*>(comp); nested && nested != &canvas && !nested->Enabled()) {
                skip = true;
                break;
            }
            if (auto* group = dynamic_cast<CanvasGroup*>(comp); group && group->IsActiveAndEnabled()) {
                alpha = group->IgnoreParentGroups() ? group->Alpha() : alpha * group->Alpha();
            } else if (auto* mask = dynamic_cast<RectMask*>(comp); mask && mask->IsActiveAndEnabled()) {
                if (auto* rect = o.GetRectTransform()) {
                    Rect r = rect->WorldRect();
                    clip = clipped ? Rect::Intersect(clip, r) : r;
                    clipped = true;
                }
            }
        }
        if (skip) continue;
        for (auto& c : o.Components()) {
            auto* g = dynamic_cast<const Graphic*>(c.get());
            if (!g || !g->IsActiveAndEnabled()) continue;
            out.push_back({g, &canvas, alpha, clipped, clip});
        }
        const auto& kids = o.Children();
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
