#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"
#include "frame/delivery/views/UIStoryboardConfiguration.h"
#include "frame/delivery/views/UIView.h"
#include "frame/entity/SceneReference.h"

namespace Korvane::Delivery::Views {

// Shows a scene's first screen. The first storyboard that wakes while no main storyboard is alive becomes the
// main one and owns the running scene's screens; storyboards in view scenes loaded later stay passive, unless
// they are global overlays, which always show their initial view.
class UIStoryboard final : public Engine::Component {
public:
    Engine::ObjectRef<UIView> initialView;
    Entity::SceneReference initialSceneView;  // the view scene that holds the initial view
    bool isGlobalOverlay = false;
    UIStoryboardConfigurationPtr storyboardConfiguration;

    const UIStoryboardConfigurationPtr& StoryboardConfiguration() const { return storyboardConfiguration; }
    bool IsMain() const { return MainStoryboard() == this; }

    // The storyboard that owns the screens of the running scene; none once it is destroyed.
    static UIStoryboard* MainStoryboard();

protected:
    void Awake() override;
    // After the views of the same frame (see UIView::StartOrder).
    int StartOrder() const override { return 100; }
    void Start() override;

private:
    void ShowInitialView();
};

}  // namespace Korvane::Delivery::Views
