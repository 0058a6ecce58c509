/*
 * Drives segues between two recording views and checks the order of the view operations, the
 * timing of the animated transitions and the loading of targets that are not in a loaded scene
 * yet. The fixture creates source and target, shows the source and clears the journal, so that a
 * test sees only what its own segue causes. A test sets up the segue, calls Perform and then steps
 * the virtual clock, because the transition begins no earlier than the next frame. Targets in
 * other scenes need further frames for the load.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/Camera.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/TweenManager.h"
#include "frame/delivery/views/UISegue.h"
#include "tests/frame/views/FrameScene.h"

namespace FrameTests {
namespace {

using Korvane::Delivery::Views::AnimatedTransitionType;
using Korvane::Delivery::Views::TransitionType;
using Korvane::Delivery::Views::UISegue;
using Korvane::Entity::SceneReference;

// Brings a view up by hand, without a segue. The source passed is null, so a RecordingView notes
// "WillAppear(none)" and then "Appeared".
void Show(UIView& view) {
    view.ViewWillAppear(nullptr);
    view.SetVisible(true);
    view.ViewAppeared();
}

class UISegueTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto configuration = FrameScene::Configuration();
        configuration->screenResolution = {1080, 1920};
        // The source sits at depth 3 and the target at 0, so raising can be told apart from
        // leaving alone: one above the source is 3 + 1 = 4, an untouched target stays at 0.
        source = &frame.AddView("Source", configuration, 3);
        target = &frame.AddView("Target", configuration, 0);
        // The segue sits on a child of the source's object, so a test can destroy the segue's
        // object and keep the view.
        segue = &source->Object().CreateChild("ToTarget").AddComponent<UISegue>();
        segue->TargetViewId = "Target";
        segue->TargetViewScene = SceneReference{"views/Targets"};
        // The views get a frame to start before the source is shown, since a view hides itself
        // when it starts unless it was shown earlier. The journal is cleared last to drop the
        // notes of this setup.
        frame.loop.Frames(1);
        Show(*source);
        frame.journal.clear();
    }

    void Configure(TransitionType type, bool animated, AnimatedTransitionType animation = AnimatedTransitionType::fade) {
        segue->transitionType = type;
        segue->animatedTransition = animated;
        segue->animatedTransitionType = animation;
    }
    // True once an end operation is in the journal. The search is case-sensitive: "Appeared" does
    // not match "Source.Disappeared(Target)", so both words are needed, while "WillAppear" and
    // "WillDisappear" match neither.
    bool Completed() const {
        return std::any_of(frame.journal.begin(), frame.journal.end(), [](const std::string& line) {
            return line.find("Appeared") != std::string::npos || line.find("Disappeared") != std::string::npos;
        });
    }
    static float ContentX(UIView& view) { return view.ViewContent()->LocalPosition().x; }

    // Must stay above tweens, which is built on this frame's loop: members are constructed in the
    // order of declaration and destroyed in reverse.
    FrameScene frame;
    Engine::TweenManager tweens{frame.loop.Loop()};
    // Borrowed pointers to objects in the scene. After a test destroys the segue's object, segue
    // must not be used again.
    RecordingView* source = nullptr;
    RecordingView* target = nullptr;
    UISegue* segue = nullptr;
};

TEST_F(UISegueTest, PerformWaitsForTheNextFrameAndDiesWithItsObject) {
    Configure(TransitionType::swap, false);
    segue->Perform();
    EXPECT_TRUE(frame.journal.empty());
    frame.loop.Frames(1);
    EXPECT_FALSE(frame.journal.empty());

    frame.journal.clear();
    segue->Perform();
    // The object goes before the next frame could start the transition, so the pending Perform is
    // dropped and neither view hears of it.
    segue->Object().Destroy();
    frame.loop.Frames(2);
    EXPECT_TRUE(frame.journal.empty());
}

TEST_F(UISegueTest, UnanimatedSwapRunsTheViewOperationsInOrder) {
    Configure(TransitionType::swap, false);
    segue->Perform();
    frame.loop.Frames(1);

    // Both announcements come before both completions, and the source has disappeared before the
    // target counts as appeared.
    EXPECT_EQ(frame.journal, (std::vector<std::string>{"Source.WillDisappear", "Target.WillAppear(Source)",
                                                       "Source.Disappeared(Target)", "Target.Appeared"}));
    EXPECT_FALSE(source->IsVisible());
    EXPECT_FLOAT_EQ(source->Alpha(), 0);
    EXPECT_TRUE(target->IsVisible());
    EXPECT_FLOAT_EQ(target->Alpha(), 1);
    EXPECT_TRUE(target->InputActive());
    EXPECT_FALSE(source->InputActive());
    EXPECT_EQ(target->LastSourceView(), source);
    EXPECT_EQ(target->ShownByTransitionType(), TransitionType::swap);
    EXPECT_EQ(segue->TargetView(), target);
}

// One row of the timing table. The seconds run from the frame that starts the transition to its
// completion; the name goes into the failure messages and into the generated test name.
struct TimingCase {
    const char* name;
    TransitionType type;
    AnimatedTransitionType animation;
    double seconds;
};

class SegueTimingTest : public UISegueTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(SegueTimingTest, CompletesExactlyAtItsDuration) {
    const auto& c = GetParam();
    Configure(c.type, true, c.animation);
    segue->Perform();
    frame.loop.Frames(1);  // the transition starts here
    // Among these types only presentOnTop leaves the source up and only dismiss brings no target
    // in. A swap gives false and true: the source goes and the target comes. The checks below
    // follow from these two flags.
    const bool sourceStays = c.type == TransitionType::presentOnTop;
    const bool targetComes = c.type != TransitionType::dismiss;
    EXPECT_EQ(source->InputActive(), sourceStays) << c.name << ": a leaving source loses input at once";
    EXPECT_FALSE(target->InputActive()) << c.name << ": the target gains it only at the end";

    // Stops one frame short of the end, so that the single frame after it lands on the full
    // duration. For 0.4 seconds and a frame of f, this reaches 0.4 - f and the next frame 0.4.
    frame.loop.Step(c.seconds - frame.loop.frameSeconds);
    EXPECT_FALSE(Completed()) << c.name;
    frame.loop.Frames(1);
    EXPECT_TRUE(Completed()) << c.name;

    EXPECT_EQ(source->IsVisible(), sourceStays) << c.name;
    EXPECT_EQ(target->IsVisible(), targetComes) << c.name;
    EXPECT_EQ(target->InputActive(), targetComes) << c.name;
    EXPECT_FLOAT_EQ(ContentX(*source), 0) << c.name << ": the source's content is back in place";
    // After a dismiss the target is not visible, so its position and alpha are left unchecked.
    if (targetComes) {
        EXPECT_FLOAT_EQ(ContentX(*target), 0) << c.name;
        EXPECT_FLOAT_EQ(target->Alpha(), 1) << c.name;
    }
}

// A fade takes 0.2 seconds for one view. A faded swap runs two of them one after the other and
// lasts 0.4, while presentOnTop and dismiss fade a single view. The pushed rows last 0.4 for all
// three types.
INSTANTIATE_TEST_SUITE_P(
    Transitions, SegueTimingTest,
    ::testing::Values(TimingCase{"faded swap", TransitionType::swap, AnimatedTransitionType::fade, 0.4},
                      TimingCase{"faded presentOnTop", TransitionType::presentOnTop, AnimatedTransitionType::fade, 0.2},
                      TimingCase{"faded dismiss", TransitionType::dismiss, AnimatedTransitionType::fade, 0.2},
                      TimingCase{"swap pushed left", TransitionType::swap, AnimatedTransitionType::pushLeft, 0.4},
                      TimingCase{"swap pushed right", TransitionType::swap, AnimatedTransitionType::pushRight, 0.4},
                      TimingCase{"presentOnTop pushed", TransitionType::presentOnTop, AnimatedTransitionType::pushLeft,
                                 0.4},
                      TimingCase{"dismiss pushed left", TransitionType::dismiss, AnimatedTransitionType::pushLeft, 0.4},
                      TimingCase{"dismiss pushed right", TransitionType::dismiss, AnimatedTransitionType::pushRight,
                                 0.4}),
    [](const auto& info) {
        // Test names must not contain spaces, so "faded swap" becomes "faded_swap". The results
        // must also be unique, so no two rows may share a name.
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(UISegueTest, FadedSwapFadesTheTargetInFullyBeforeTheSourceFadesOut) {
    Configure(TransitionType::swap, true, AnimatedTransitionType::fade);
    segue->Perform();
    frame.loop.Frames(1);
    EXPECT_TRUE(target->IsVisible());
    EXPECT_FLOAT_EQ(target->Alpha(), 0);

    // Half of the 0.4 seconds: the target's fade is complete and the source's has not begun to
    // show. At 0.3 the source is part of the way out, and at 0.4 it is hidden.
    frame.loop.Step(0.2);
    EXPECT_FLOAT_EQ(target->Alpha(), 1);
    EXPECT_FLOAT_EQ(source->Alpha(), 1);
    frame.loop.Step(0.1);
    EXPECT_GT(source->Alpha(), 0);
    EXPECT_LT(source->Alpha(), 1);
    EXPECT_TRUE(source->IsVisible());
    frame.loop.Step(0.1);
    EXPECT_FALSE(source->IsVisible());
    EXPECT_EQ(frame.journal, (std::vector<std::string>{"Source.WillDisappear", "Target.WillAppear(Source)",
                                                       "Source.Disappeared(Target)", "Target.Appeared"}));
}

TEST_F(UISegueTest, PushedSwapSlidesBothContentsByAScreenWidth) {
    Configure(TransitionType::swap, true, AnimatedTransitionType::pushLeft);
    segue->Perform();
    frame.loop.Frames(1);
    EXPECT_FLOAT_EQ(ContentX(*target), 1080) << "the target starts one width to the right";
    // Half way through the 0.4 second slide both contents are moving. Only the bounds are checked,
    // not an exact middle value, so the test does not depend on the easing curve.
    frame.loop.Step(0.2);
    EXPECT_LT(ContentX(*source), 0);
    EXPECT_GT(ContentX(*source), -1080);
    EXPECT_GT(ContentX(*target), 0);
    EXPECT_LT(ContentX(*target), 1080);
}

TEST_F(UISegueTest, FadedPresentOnTopKeepsTheSourceVisibleUnderTheRaisedTarget) {
    Configure(TransitionType::presentOnTop, true, AnimatedTransitionType::fade);
    segue->Perform();
    // Leaves room for the frame that starts the transition and for the 0.2 second fade after it.
    frame.loop.Step(0.5);
    EXPECT_TRUE(source->IsVisible());
    EXPECT_TRUE(target->IsVisible());
    EXPECT_FLOAT_EQ(target->GetCamera()->Depth(), source->GetCamera()->Depth() + 1);
    EXPECT_EQ(target->ShownByTransitionType(), TransitionType::presentOnTop);
    // The source stays on screen, so neither of its disappear operations is noted.
    EXPECT_EQ(frame.journal, (std::vector<std::string>{"Target.WillAppear(Source)", "Target.Appeared"}));
}

TEST_F(UISegueTest, SwapRaisesTheTargetOnlyWhenTheSourceWasPresentedOnTop) {
    Configure(TransitionType::swap, false);
    segue->Perform();
    frame.loop.Frames(1);
    EXPECT_FLOAT_EQ(target->GetCamera()->Depth(), 0) << "a normally shown source keeps the target's depth";

    // The first swap hid the source, so it has to be shown again before it can leave a second
    // time. Marked as presented on top at depth 3, it now makes the swap lift the target to 4.
    Show(*source);
    source->SetShownByTransitionType(TransitionType::presentOnTop);
    segue->Perform();
    frame.loop.Frames(1);
    EXPECT_FLOAT_EQ(target->GetCamera()->Depth(), 4);
}

TEST_F(UISegueTest, DismissWithoutATargetHidesTheSourceAndCompletesWithNone) {
    Configure(TransitionType::dismiss, false);
    // No view carries this id, and the fixture registers no scene for the target's path either. A
    // dismiss goes ahead all the same, and the source is told that no view follows.
    segue->TargetViewId = "Nobody";
    segue->Perform();
    frame.loop.Frames(1);
    EXPECT_FALSE(source->IsVisible());
    EXPECT_EQ(frame.journal, (std::vector<std::string>{"Source.WillDisappear", "Source.Disappeared(none)"}));
}

TEST_F(UISegueTest, ATargetInAnotherSceneIsLoadedWithItsCompanionsThenFound) {
    int companions = 0;
    // The scene is registered without a name and is found by its path. Its builder runs during the
    // load, so AddView puts the view into the scene being built.
    frame.Register("", [this](Engine::Scene&) { frame.AddView("Later", FrameScene::Configuration()); }, "views/Later");
    frame.Register("", [&](Engine::Scene&) { ++companions; }, "views/LaterPopups");
    // Names LaterPopups as a companion of Later, so performing the segue has to bring in both
    // scenes although only Later holds the target.
    source->StoryboardConfiguration->preloadScenes.push_back(
        {SceneReference{"views/Later"}, {SceneReference{"views/LaterPopups"}}});
    Configure(TransitionType::swap, false);
    segue->TargetViewId = "Later";
    segue->TargetViewScene = SceneReference{"views/Later"};
    segue->Perform();
    frame.loop.Frames(3);

    EXPECT_EQ(companions, 1);
    ASSERT_NE(segue->TargetView(), nullptr);
    EXPECT_EQ(segue->TargetView()->Object().Name(), "Later");
    EXPECT_TRUE(segue->TargetView()->IsVisible());
    frame.loop.Frames(2);
    EXPECT_TRUE(segue->TargetView()->IsVisible()) << "a view shown before it started does not hide itself";
    EXPECT_FALSE(source->IsVisible());
}

TEST_F(UISegueTest, ATargetThatTheLoadedSceneDoesNotHoldEndsWithOneErrorAndNoLoop) {
    int builds = 0;
    frame.Register("", [&](Engine::Scene&) { ++builds; }, "views/Empty");
    Configure(TransitionType::swap, false);
    segue->TargetViewId = "Ghost";
    segue->TargetViewScene = SceneReference{"views/Empty"};
    segue->Perform();
    // More frames than one load needs: a segue that kept loading and searching again would show up
    // here as further builds or errors.
    frame.loop.Frames(4);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(frame.logs.Count(Engine::LogType::Error), 1u);
    EXPECT_TRUE(frame.logs.Contains("Ghost"));
    EXPECT_TRUE(source->IsVisible());

    // The scene is loaded now: the miss is found at once, and again only logged.
    segue->Perform();
    frame.loop.Frames(2);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(frame.logs.Count(Engine::LogType::Error), 2u);
}

TEST_F(UISegueTest, WithAnEmptySceneReferenceAMissingTargetOnlyLogs) {
    Configure(TransitionType::swap, false);
    segue->TargetViewId = "Ghost";
    segue->TargetViewScene = SceneReference{};
    segue->Perform();
    frame.loop.Frames(2);
    EXPECT_TRUE(
        frame.logs.Contains("[UIViewLoader] Scene path is not valid while loading scene prior to segue perform."));
    // The segue gives up before the first view operation, so the source is not even told that it
    // will disappear.
    EXPECT_TRUE(frame.journal.empty());
}

}  // namespace
}  // namespace FrameTests
