#pragma once
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"
#include "engine/scene/Vector2.h"
#include "frame/delivery/views/TransitionType.h"
#include "frame/delivery/views/UIStoryboardConfiguration.h"

namespace Engine {
class Camera;
class Canvas;
class CanvasGroup;
class CanvasScaler;
class GraphicRaycaster;
class RectTransform;
}  // namespace Engine

namespace Korvane::Delivery::Views {

// The base of every screen: a scene object with its own camera and canvases, shown, hidden and given input as
// a whole. Its parts are found by structure: the camera on the view's object, the canvases under it (the first
// one is the child "UICanvas", which carries the scaler, the opacity group and the touch raycaster), and the
// content rectangle "UICanvas/ViewContent". A view hides itself when it starts; hiding keeps its object active,
// so showing it again needs no re-creation.
class UIView : public Engine::Component {
public:
    static constexpr const char* FirstCanvasName = "UICanvas";
    static constexpr const char* ViewContentName = "ViewContent";
    static constexpr const char* WillAppearMessage = "OnParentedViewWillAppear";

    // Editor fields.
    UIStoryboardConfigurationPtr StoryboardConfiguration;
    Engine::ObjectRef<UIView> backgroundView;
    bool IgnoreAutoScreenSafe = false;

    // The four view operations. Overrides call the base first.
    virtual void ViewWillAppear(UIView* sourceView);
    virtual void ViewAppeared();
    virtual void ViewWillDisappear();
    virtual void ViewDisappeared(UIView* targetView);

    void SetVisible(bool isVisible);
    bool IsVisible() const;
    void SetAlpha(float alpha);
    float Alpha() const;
    bool InputActive() const;
    void SetInputActive(bool active);
    void SetResolution(Engine::Vector2 newResolution, bool matchWidth);
    void SetBackgroundVisibility(bool isVisible);

    UIView* LastSourceView() const { return lastSourceView.Get(); }
    void SetLastSourceView(UIView* view) { lastSourceView = view; }
    TransitionType ShownByTransitionType() const { return shownByTransitionType; }
    void SetShownByTransitionType(TransitionType type) { shownByTransitionType = type; }
    bool SafeSetupApplied() const { return safeSetupApplied; }

    // Parts found by structure (none when the view's object lacks them).
    Engine::Camera* GetCamera() const;
    std::vector<Engine::Canvas*> Canvases() const;
    Engine::Canvas* FirstCanvas() const;
    Engine::CanvasScaler* GetCanvasScaler() const;
    Engine::CanvasGroup* GetCanvasGroup() const;
    Engine::GraphicRaycaster* GetRaycaster() const;
    Engine::RectTransform* ViewContent() const;
    // The width of the configuration's current reference resolution (0 without a configuration).
    float ViewWidth() const;

protected:
    // Views start before the storyboards of the same frame, so that an initial view living in the storyboard's
    // scene is hidden first and then shown, not the other way round.
    int StartOrder() const override { return -100; }
    void Start() override;

private:
    void ApplySafeArea();

    Engine::ObjectRef<UIView> lastSourceView;
    TransitionType shownByTransitionType = TransitionType::swap;
    bool safeSetupApplied = false;
    // Shown (by a storyboard or a segue that loaded its scene) before its own start ran: it then keeps
    // being shown instead of hiding itself.
    bool shownBeforeStart = false;
};

}  // namespace Korvane::Delivery::Views
