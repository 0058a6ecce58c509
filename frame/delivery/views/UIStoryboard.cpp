/*
 * Claims the main role in Awake, then in Start loads the initial view's scene and shows the view
 * through its hooks. An overlay skips both the load and the main check. Without an initial view
 * nothing is loaded or shown.
 */
#include "frame/delivery/views/UIStoryboard.h"

#include "engine/core/MainLoop.h"
#include "frame/delivery/views/UIViewLoader.h"

namespace Korvane::Delivery::Views {

namespace {
Engine::ObjectRef<UIStoryboard> mainStoryboard;
}

UIStoryboard* UIStoryboard::MainStoryboard() { return mainStoryboard.Get(); }

void UIStoryboard::Awake() {
    Engine::MainLoop::Current().GetTime().SetTargetFrameRate(60);
    // Claimed in Awake so that the role is settled before ShowInitialView tests it.
    if (!isGlobalOverlay && mainStoryboard.Get() == nullptr) mainStoryboard = this;
}

void UIStoryboard::Start() {
    UIView* view = initialView.Get();
    if (view == nullptr) return;
    if (isGlobalOverlay) {
        ShowInitialView();
        return;
    }
    // The initial view's own configuration decides what loads with its scene.
    UIViewLoader::LoadSceneWithView(initialSceneView, view->StoryboardConfiguration.get(),
                                    Life().Guard([this] { ShowInitialView(); }));
}

void UIStoryboard::ShowInitialView() {
    // Tested after the load, so a passive storyboard still loads its scene but leaves the screen
    // alone.
    if (!isGlobalOverlay && !IsMain()) return;
    UIView* view = initialView.Get();
    if (view == nullptr) return;
    view->ViewWillAppear(nullptr);
    view->SetVisible(true);
    view->ViewAppeared();
}

}  // namespace Korvane::Delivery::Views
