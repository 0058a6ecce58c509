#pragma once
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Container.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Screen.h"
#include "frame/delivery/installers/ProjectContext.h"
#include "frame/delivery/views/UIView.h"
#include "frame/delivery/views/ViewScaffold.h"
#include "tests/support/FakeHttpClient.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestLoop.h"

namespace FrameTests {

using Korvane::Delivery::Views::UIView;

// A view that writes its four operations into a journal ("Name.WillAppear(Source)", ...).
class RecordingView : public UIView {
public:
    std::vector<std::string>* journal = nullptr;

    void ViewWillAppear(UIView* source) override {
        UIView::ViewWillAppear(source);
        Note("WillAppear(" + NameOf(source) + ")");
    }
    void ViewAppeared() override {
        UIView::ViewAppeared();
        Note("Appeared");
    }
    void ViewWillDisappear() override {
        UIView::ViewWillDisappear();
        Note("WillDisappear");
    }
    void ViewDisappeared(UIView* target) override {
        UIView::ViewDisappeared(target);
        Note("Disappeared(" + NameOf(target) + ")");
    }

    static std::string NameOf(const UIView* view) { return view ? view->Object().Name() : "none"; }

private:
    void Note(const std::string& what) {
        if (journal) journal->push_back(Object().Name() + "." + what);
    }
};

// A main loop on the virtual clock with a scene manager, a platform container (in-memory preferences, a recording
// HTTP client) for the app-wide container, and a log capture. Screens start at the phone-shaped default size.
class FrameScene {
public:
    FrameScene() {
        Engine::Screen::Reset();
        platform.BindInstance<Engine::IPreferences>(preferences);
        platform.BindInstance<Engine::IHttpClient>(http);
        platform.Build();
        Korvane::Delivery::Installers::ProjectContext::SetPlatformContainer(&platform);
    }
    ~FrameScene() {
        Korvane::Delivery::Installers::ProjectContext::SetRootPrefab(nullptr);
        Korvane::Delivery::Installers::ProjectContext::SetPlatformContainer(nullptr);
        Engine::Screen::Reset();
    }

    void Register(const std::string& name, std::function<void(Engine::Scene&)> build, std::string path = {}) {
        scenes.Register(name, path.empty() ? name : path, std::move(build));
    }

    // A view named `name` under a new root of the scene being built (or the active scene).
    template <class View = RecordingView>
    View& AddView(const std::string& name, Korvane::Delivery::Views::UIStoryboardConfigurationPtr configuration,
                  float depth = 0) {
        Engine::GameObject& object = Engine::GameObject::Create(name);
        Korvane::Delivery::Views::ViewScaffold<View> scaffold(object, std::move(configuration), depth);
        View& view = scaffold.GetView();
        if constexpr (std::is_base_of_v<RecordingView, View>) view.journal = &journal;
        return view;
    }

    static Korvane::Delivery::Views::UIStoryboardConfigurationPtr Configuration() {
        return std::make_shared<Korvane::Delivery::Views::UIStoryboardConfiguration>();
    }

    TestSupport::LogCapture logs;
    TestSupport::TestLoop loop;
    Engine::MemoryPreferences preferences;
    TestSupport::FakeHttpClient http;
    Engine::Container platform{"Platform"};
    Engine::SceneManager scenes{loop.Loop()};
    std::vector<std::string> journal;
};

}  // namespace FrameTests
