#pragma once
#include <string>

#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerSimulator.h"
#include "tests/support/SceneTestFixture.h"

namespace TestSupport {

// The screen of a view as the scene data builds it: an object with a camera, its canvas (scaler, group,
// raycaster) covering the 540 x 960 screen, and helpers to put widgets on it at screen positions.
class SceneUiTest : public SceneTest {
public:
    struct View {
        Engine::GameObject* root = nullptr;
        Engine::Camera* camera = nullptr;
        Engine::Canvas* canvas = nullptr;
        Engine::CanvasGroup* group = nullptr;
        Engine::GraphicRaycaster* raycaster = nullptr;
        Engine::GameObject& CanvasObject() const { return canvas->Object(); }
    };

protected:

    View MakeView(const std::string& name, float depth = 0) {
        View v;
        v.root = &Engine::GameObject::Create(name);
        v.camera = &v.root->AddComponent<Engine::Camera>();
        v.camera->SetDepth(depth);
        auto& canvasObject = v.root->CreateChild("UICanvas", Engine::TransformKind::Rect);
        v.canvas = &canvasObject.AddComponent<Engine::Canvas>();
        auto& scaler = canvasObject.AddComponent<Engine::CanvasScaler>();
        scaler.SetReferenceResolution({540, 960});
        v.group = &canvasObject.AddComponent<Engine::CanvasGroup>();
        v.raycaster = &canvasObject.AddComponent<Engine::GraphicRaycaster>();
        return v;
    }

    // An image of the given size centred on a screen point (the canvas is 540 x 960 canvas units, 1:1).
    Engine::GameObject& AddBox(Engine::GameObject& parent, const std::string& name, Engine::Vector2 centre,
                               Engine::Vector2 size) {
        auto& o = parent.CreateChild(name, Engine::TransformKind::Rect);
        o.GetRectTransform()->AnchorAt({0, 0}, size, centre, Engine::Vector2{0.5f, 0.5f});
        o.AddComponent<Engine::Image>();
        return o;
    }

    Engine::Button& AddButton(Engine::GameObject& parent, const std::string& name, Engine::Vector2 centre,
                              Engine::Vector2 size = {100, 60}) {
        return AddBox(parent, name, centre, size).AddComponent<Engine::Button>();
    }

    Engine::TweenManager tweens{loop.Loop()};
    Engine::EventSystem events;
    Engine::PointerSimulator pointer{events};
};

}  // namespace TestSupport
