#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Screen.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerSimulator.h"
#include "tests/support/LoopRig.h"

namespace TestSupport {

// Scenes on the loop rig: a scene manager, tweens, an event system with a simulated pointer and a silent mixer,
// on the default 540 x 960 screen; enough for objects and widgets to live, animate and take pointer events. The
// helpers build a view's screen as the scene data does and put widgets on it at screen positions.
class SceneRig : public virtual LoopRig {
public:
    struct View {
        Engine::GameObject* root = nullptr;
        Engine::Camera* camera = nullptr;
        Engine::Canvas* canvas = nullptr;
        Engine::CanvasGroup* group = nullptr;
        Engine::GraphicRaycaster* raycaster = nullptr;
        Engine::GameObject& CanvasObject() const { return canvas->Object(); }
    };

    SceneRig() { Engine::Screen::Reset(); }
    ~SceneRig() { Engine::Screen::Reset(); }
    SceneRig(const SceneRig&) = delete;
    SceneRig& operator=(const SceneRig&) = delete;

    // A scene built by fn, registered under its name (and at `path`, else at its name).
    void Register(const std::string& name, Engine::SceneBuilder fn, std::string path = {}) {
        scenes.Register(name, path.empty() ? name : path, std::move(fn));
    }

    // A registered scene built by fn, loaded additively at once.
    Engine::Scene& BuildScene(const std::string& name, Engine::SceneBuilder fn) {
        scenes.Register(name, "scenes/" + name + ".scene", std::move(fn));
        return *scenes.LoadSceneNow(name);
    }

    // A new root object of the active scene.
    Engine::GameObject& Root(const char* name, Engine::TransformKind kind = Engine::TransformKind::Plain) {
        return Engine::GameObject::Create(name, kind);
    }

    // An object with a camera and its canvas (scaler, group, raycaster) covering the 540 x 960 screen.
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

    Engine::SceneManager scenes{loop.Loop()};
    Engine::TweenManager tweens{loop.Loop()};
    Engine::EventSystem events;
    Engine::PointerSimulator pointer{events};
    Engine::AudioMixer mixer{std::make_unique<Engine::NullAudioBackend>(), &loop.Loop()};
};

}  // namespace TestSupport
