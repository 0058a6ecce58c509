#pragma once
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "frame/delivery/views/UIStoryboardConfiguration.h"
#include "frame/delivery/views/UIView.h"

namespace Korvane::Delivery::Views {

// The object structure every screen shares, for scene data: the view component and its camera on `object`,
// the child "UICanvas" with its scaler, opacity group and touch raycaster, and the content rectangle
// "UICanvas/ViewContent" stretched over the canvas. The screen's layout goes under Content().
template <class View>
class ViewScaffold {
public:
    ViewScaffold(Engine::GameObject& object, UIStoryboardConfigurationPtr configuration, float cameraDepth = 0)
        : object(object) {
        auto& camera = object.AddComponent<Engine::Camera>();
        camera.SetDepth(cameraDepth);
        Engine::GameObject& canvasObject = object.CreateChild(UIView::FirstCanvasName, Engine::TransformKind::Rect);
        canvas = &canvasObject.AddComponent<Engine::Canvas>();
        canvasObject.AddComponent<Engine::CanvasScaler>();
        canvasObject.AddComponent<Engine::CanvasGroup>();
        canvasObject.AddComponent<Engine::GraphicRaycaster>();
        content = &canvasObject.CreateChild(UIView::ViewContentName);
        content->GetRectTransform()->Stretch();
        view = &object.AddComponent<View>();
        view->StoryboardConfiguration = std::move(configuration);
    }

    View& GetView() const { return *view; }
    Engine::GameObject& Object() const { return object; }
    Engine::GameObject& Content() const { return *content; }
    Engine::Canvas& GetCanvas() const { return *canvas; }

private:
    Engine::GameObject& object;
    Engine::Canvas* canvas = nullptr;
    Engine::GameObject* content = nullptr;
    View* view = nullptr;
};

}  // namespace Korvane::Delivery::Views
