#pragma once
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/GameObject.h"
#include "frame/delivery/views/UIView.h"
#include "frame/delivery/views/ViewScaffold.h"
#include "tests/support/ClientRig.h"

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

// The client rig with views that write into one journal.
class ViewRig : public TestSupport::ClientRig {
public:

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

    std::vector<std::string> journal;
};

}  // namespace FrameTests
