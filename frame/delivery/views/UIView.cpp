/*
 * Drives one screen through its camera, its canvases and the components on its first canvas.
 * Showing runs ViewWillAppear, SetVisible(true), ViewAppeared; hiding runs ViewWillDisappear,
 * SetVisible(false), ViewDisappeared, and callers must keep that order because input and the
 * background change in the hooks, not in SetVisible. Start hides the view unless it was shown
 * earlier. Parts are looked up on each call, and most operations skip a part that is absent.
 */
#include "frame/delivery/views/UIView.h"

#include "engine/core/TaggedLog.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"

namespace Korvane::Delivery::Views {

namespace {
constexpr Engine::TaggedLog ClassLog{"UIView"};
}  // namespace

Engine::Camera* UIView::GetCamera() const { return GetComponent<Engine::Camera>(); }

std::vector<Engine::Canvas*> UIView::Canvases() const {
    return Object().GetComponentsInChildren<Engine::Canvas>(false);
}

Engine::Canvas* UIView::FirstCanvas() const {
    Engine::GameObject* first = Object().Find(FirstCanvasName);
    // The named object is preferred, but if it is missing or has no canvas, the first canvas found
    // among the children serves instead.
    if (first != nullptr) {
        if (auto* canvas = first->GetComponent<Engine::Canvas>()) return canvas;
    }
    auto canvases = Canvases();
    return canvases.empty() ? nullptr : canvases.front();
}

Engine::CanvasScaler* UIView::GetCanvasScaler() const {
    Engine::Canvas* canvas = FirstCanvas();
    return canvas ? canvas->GetComponent<Engine::CanvasScaler>() : nullptr;
}

Engine::CanvasGroup* UIView::GetCanvasGroup() const {
    Engine::Canvas* canvas = FirstCanvas();
    return canvas ? canvas->GetComponent<Engine::CanvasGroup>() : nullptr;
}

Engine::GraphicRaycaster* UIView::GetRaycaster() const {
    Engine::Canvas* canvas = FirstCanvas();
    return canvas ? canvas->GetComponent<Engine::GraphicRaycaster>() : nullptr;
}

Engine::RectTransform* UIView::ViewContent() const {
    Engine::Canvas* canvas = FirstCanvas();
    if (canvas == nullptr) return nullptr;
    // Searched under the first canvas only; callers must handle null, as sliding and the safe area
    // do.
    Engine::GameObject* content = canvas->Object().Find(ViewContentName);
    return content ? content->GetRectTransform() : nullptr;
}

// A width of 0 makes a push cover no distance.
float UIView::ViewWidth() const { return StoryboardConfiguration ? StoryboardConfiguration->Width() : 0.0f; }

void UIView::Start() {
    // Without a configuration the view is neither scaled nor hidden and keeps the state its scene
    // gave it.
    if (!StoryboardConfiguration) {
        ClassLog.Error("Missing Storyboard configuration for view " + Object().Name());
        return;
    }
    SetResolution(StoryboardConfiguration->ScreenResolution(), StoryboardConfiguration->matchWidthScaler);
    // A view can be shown before its own Start runs; hiding it here would undo that.
    if (shownBeforeStart) return;
    // Goes through the usual hiding steps, so input and background end up off as well.
    ViewWillDisappear();
    SetVisible(false);
    ViewDisappeared(nullptr);
}

void UIView::ViewWillAppear(UIView* sourceView) {
    // Noted only before Start, which is the one place that reads it.
    if (!HasStarted()) shownBeforeStart = true;
    // Null when a storyboard shows its initial view, as no screen came before it.
    lastSourceView = sourceView;
    Object().BroadcastMessage(WillAppearMessage);
    // Done once per view; if the content is missing, the flag stays false and the next appearance
    // tries again.
    if (!safeSetupApplied && !IgnoreAutoScreenSafe) ApplySafeArea();
    if (backgroundView) SetBackgroundVisibility(true);
}

void UIView::ApplySafeArea() {
    Engine::RectTransform* content = ViewContent();
    if (content == nullptr) return;
    // The safe area's distance from the bottom edge, in pixels, taken as canvas units at both edges.
    const float y = Engine::Screen::SafeArea().y;
    // A y of 34 gives offsets of (0, 34) and (0, -34), insetting top and bottom alike; the side
    // offsets become 0.
    content->SetOffsetMin({0, y});
    content->SetOffsetMax({0, -y});
    safeSetupApplied = true;
}

void UIView::ViewAppeared() { SetInputActive(true); }

void UIView::ViewWillDisappear() { SetInputActive(false); }

void UIView::ViewDisappeared(UIView* targetView) {
    if (!backgroundView) return;
    // A target with a background of its own keeps ours visible for it.
    if (targetView == nullptr || !targetView->backgroundView) SetBackgroundVisibility(false);
}

void UIView::SetVisible(bool isVisible) {
    // The object itself stays active, so a hidden view can still be found by name and receive
    // calls.
    if (Engine::Camera* camera = GetCamera()) camera->SetEnabled(isVisible);
    auto canvases = Canvases();
    for (Engine::Canvas* canvas : canvases) canvas->SetEnabled(isVisible);
    for (Engine::Canvas* canvas : canvases) canvas->MarkAllForRedraw();
}

bool UIView::IsVisible() const {
    Engine::Camera* camera = GetCamera();
    Engine::Canvas* canvas = FirstCanvas();
    // A view without a camera counts as on and is judged by its canvas alone; one without a canvas
    // is never visible.
    const bool cameraOn = camera == nullptr || camera->Enabled();
    return cameraOn && canvas != nullptr && canvas->Enabled();
}

void UIView::SetAlpha(float alpha) {
    // Values are held to 0 to 1, so 1.2 becomes 1 and -0.1 becomes 0.
    if (Engine::CanvasGroup* group = GetCanvasGroup()) group->SetAlpha(alpha < 0 ? 0 : alpha > 1 ? 1 : alpha);
}

float UIView::Alpha() const {
    Engine::CanvasGroup* group = GetCanvasGroup();
    // With no group nothing dims the view, so it reports full opacity.
    return group ? group->Alpha() : 1.0f;
}

bool UIView::InputActive() const {
    Engine::GraphicRaycaster* raycaster = GetRaycaster();
    return raycaster != nullptr && raycaster->Enabled();
}

void UIView::SetInputActive(bool active) {
    if (Engine::GraphicRaycaster* raycaster = GetRaycaster()) raycaster->SetEnabled(active);
}

void UIView::SetResolution(Engine::Vector2 newResolution, bool matchWidth) {
    if (Engine::CanvasScaler* scaler = GetCanvasScaler()) {
        scaler->SetReferenceResolution(newResolution);
        // 0 scales by the width and 1 by the height, with no blend of the two.
        scaler->SetMatchWidthOrHeight(matchWidth ? 0.0f : 1.0f);
    }
    // Turning the camera off and on again makes the new scale take effect; its enabled state is kept.
    if (Engine::Camera* camera = GetCamera()) {
        // Remembered first, so that a hidden view does not get its camera switched on by a change
        // of resolution.
        const bool enabled = camera->Enabled();
        camera->SetEnabled(false);
        camera->SetEnabled(enabled);
    }
}

void UIView::SetBackgroundVisibility(bool isVisible) {
    UIView* background = backgroundView.Get();
    if (background == nullptr) return;
    // The object is activated even when hiding, since visibility rests on its camera and canvases.
    // Only SetVisible is called, not the hooks, so a background's own background is left as it is.
    background->Object().SetActive(true);
    background->SetVisible(isVisible);
}

}  // namespace Korvane::Delivery::Views
