/*
 * Checks which storyboard becomes the main one and when a storyboard shows its initial view. Each
 * test loads scenes whose builders create a storyboard, with or without a view, and steps frames
 * so that the objects can start. The main storyboard is read through a static accessor and is thus
 * shared between scenes, which makes the order of the loads matter.
 */
#include <gtest/gtest.h>

#include "engine/core/MainLoop.h"
#include "frame/delivery/views/UIStoryboard.h"
#include "tests/frame/views/ViewRig.h"

namespace FrameTests {
namespace {

using Korvane::Delivery::Views::UIStoryboard;
using Korvane::Entity::SceneReference;

// A scene with one storyboard and its initial view; the view is named after the scene.
void BuildStoryboardScene(ViewRig& frame, Engine::Scene& scene, bool overlay) {
    // The scene First gets a view named FirstView, and the tests look the views up by such names.
    auto& view = frame.AddView(scene.Name() + "View", ViewRig::Configuration());
    auto& storyboard = Engine::GameObject::Create("Storyboard").AddComponent<UIStoryboard>();
    storyboard.initialView = &view;
    // The reference is the scene's own path, because the view lives in the same scene as its
    // storyboard.
    storyboard.initialSceneView = SceneReference{scene.Path()};
    storyboard.isGlobalOverlay = overlay;
}

class UIStoryboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame.Register("First", [this](Engine::Scene& s) { BuildStoryboardScene(frame, s, false); });
        frame.Register("Second", [this](Engine::Scene& s) { BuildStoryboardScene(frame, s, false); });
        frame.Register("Overlay", [this](Engine::Scene& s) { BuildStoryboardScene(frame, s, true); });
    }
    // Dereferences without a check, so the named object must be in a loaded scene and hold a
    // UIView.
    UIView& View(const std::string& name) { return *frame.scenes.Find(name)->GetComponent<UIView>(); }
    ViewRig frame;
};

TEST_F(UIStoryboardTest, TheFirstStoryboardIsMainAndShowsItsViewAfterTheViewHidItself) {
    // Any value other than 60 would do: it shows that the rate read below was set while the scene
    // started.
    frame.loop.Time().SetTargetFrameRate(30);
    frame.scenes.LoadScene("First");
    frame.loop.Frames(2);

    EXPECT_EQ(frame.loop.Time().TargetFrameRate(), 60);
    ASSERT_NE(UIStoryboard::MainStoryboard(), nullptr);
    UIView& view = View("FirstView");
    EXPECT_TRUE(view.IsVisible());
    EXPECT_TRUE(view.InputActive());
    // The view first hides itself and is then shown by the storyboard; the other way round it
    // would end up hidden. No other view takes part, hence "none" both times.
    EXPECT_EQ(frame.journal, (std::vector<std::string>{"FirstView.WillDisappear", "FirstView.Disappeared(none)",
                                                       "FirstView.WillAppear(none)", "FirstView.Appeared"}));
}

TEST_F(UIStoryboardTest, AStoryboardLoadedOnTopStaysPassiveUnlessItIsAGlobalOverlay) {
    frame.scenes.LoadScene("First");
    frame.loop.Frames(2);
    UIStoryboard* main = UIStoryboard::MainStoryboard();
    // LoadSceneAsync adds to the loaded scenes, so First and its main storyboard stay in place,
    // unlike with LoadScene.
    frame.scenes.LoadSceneAsync("Second");
    frame.scenes.LoadSceneAsync("Overlay");
    frame.loop.Frames(3);

    EXPECT_EQ(UIStoryboard::MainStoryboard(), main);
    EXPECT_FALSE(View("SecondView").IsVisible());
    EXPECT_TRUE(View("OverlayView").IsVisible());
    EXPECT_TRUE(View("FirstView").IsVisible());
}

TEST_F(UIStoryboardTest, ANewMainStoryboardTakesOverOnlyOnceTheOldOneIsGone) {
    frame.scenes.LoadScene("First");
    frame.loop.Frames(2);
    // LoadScene removes First together with its storyboard, which leaves the main role free for
    // the one in Second.
    frame.scenes.LoadScene("Second");
    frame.loop.Frames(2);
    ASSERT_NE(UIStoryboard::MainStoryboard(), nullptr);
    EXPECT_EQ(UIStoryboard::MainStoryboard()->Object().GetScene()->Name(), "Second");
    EXPECT_TRUE(View("SecondView").IsVisible());
}

TEST_F(UIStoryboardTest, TheInitialViewIsShownOnceTheScenesItsConfigurationPreloadsAreIn) {
    int popupBuilds = 0;
    frame.Register("views/Popups", [&](Engine::Scene&) { ++popupBuilds; });
    frame.Register("Home", [this](Engine::Scene& scene) {
        auto configuration = ViewRig::Configuration();
        // The entry is for Home itself, so the view has to wait for Popups even though its own
        // scene is already loaded.
        configuration->preloadScenes.push_back(
            {SceneReference{"Home"}, {SceneReference{"views/Popups"}}});
        auto& view = frame.AddView("HomeView", configuration);
        auto& storyboard = Engine::GameObject::Create("Storyboard").AddComponent<UIStoryboard>();
        storyboard.initialView = &view;
        storyboard.initialSceneView = SceneReference{scene.Path()};
        storyboard.storyboardConfiguration = ViewRig::Configuration();  // not the one that decides
    });
    // Loads now last several frames: after two frames Popups is still pending and the view hidden,
    // after five both are done.
    frame.scenes.SetLoadFrames(3);
    frame.scenes.LoadScene("Home");
    frame.loop.Frames(2);
    EXPECT_FALSE(View("HomeView").IsVisible());
    frame.loop.Frames(3);
    EXPECT_EQ(popupBuilds, 1);
    EXPECT_TRUE(View("HomeView").IsVisible());
}

TEST_F(UIStoryboardTest, WithoutAnInitialViewNothingIsShown) {
    frame.Register("Empty", [](Engine::Scene&) { Engine::GameObject::Create("Storyboard").AddComponent<UIStoryboard>(); });
    frame.scenes.LoadScene("Empty");
    frame.loop.Frames(2);
    // A storyboard becomes main even if it has no view to show.
    EXPECT_NE(UIStoryboard::MainStoryboard(), nullptr);
    EXPECT_TRUE(frame.journal.empty());
}

}  // namespace
}  // namespace FrameTests
