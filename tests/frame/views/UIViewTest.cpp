/*
 * Drives a view through its four appearance operations and checks what becomes visible, what takes
 * input and in which order the operations run. Each UIViewTest case gets a fresh scene, adds its
 * views and, where the starting state matters, runs one frame so that configured views hide
 * themselves first. The Show and Hide helpers then play a transition in the order the view
 * expects, while the scene's journal collects the calls for comparison. The later tests cover the
 * choice between two reference resolutions, through a live view and directly on a configuration.
 */
#include <gtest/gtest.h>

#include <any>

#include "engine/scene/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "frame/delivery/views/UIStoryboardConfiguration.h"
#include "tests/frame/views/FrameScene.h"

namespace FrameTests {
namespace {

using Korvane::Delivery::Views::UIStoryboardConfiguration;

// Counts the "view will appear" messages that reach a component under a view.
class AppearListener final : public Engine::Component {
public:
    int count = 0;
    void OnMessage(std::string_view message, const std::any&) override {
        if (message == UIView::WillAppearMessage) ++count;
    }
};

// Plays a full appearance. Visibility changes between the two calls, so ViewWillAppear still meets
// a hidden view and ViewAppeared a visible one. A null source is journaled as "none".
void Show(UIView& view, UIView* source = nullptr) {
    view.ViewWillAppear(source);
    view.SetVisible(true);
    view.ViewAppeared();
}

// Mirrors Show. The target is passed only to the last call, after the view is already invisible,
// and decides there what happens to the background view.
void Hide(UIView& view, UIView* target = nullptr) {
    view.ViewWillDisappear();
    view.SetVisible(false);
    view.ViewDisappeared(target);
}

class UIViewTest : public ::testing::Test {
protected:
    FrameScene frame;
};

TEST_F(UIViewTest, StartsHiddenWithInputOffThroughItsOwnOperations) {
    auto& view = frame.AddView("Home", FrameScene::Configuration());
    // A new view is visible until its first frame has run, so this check must come before the loop
    // advances.
    EXPECT_TRUE(view.IsVisible());
    frame.loop.Frames(1);

    EXPECT_FALSE(view.IsVisible());
    EXPECT_FALSE(view.GetCamera()->Enabled());
    for (auto* canvas : view.Canvases()) EXPECT_FALSE(canvas->Enabled());
    EXPECT_FALSE(view.InputActive());
    EXPECT_TRUE(view.Object().ActiveSelf()) << "hiding keeps the object active";
    // The first hide passes through the overridable operations, not a bare visibility switch, so
    // subclasses see it. There is no target yet, hence "none".
    EXPECT_EQ(frame.journal, (std::vector<std::string>{"Home.WillDisappear", "Home.Disappeared(none)"}));
}

TEST_F(UIViewTest, WithoutConfigurationLogsAndStaysAsAuthored) {
    // With a null configuration the first frame leaves the view visible and calls none of the four
    // operations, which is why the journal stays empty.
    auto& view = frame.AddView("Orphan", nullptr);
    frame.loop.Frames(1);

    EXPECT_TRUE(frame.logs.Contains("[UIView] Missing Storyboard configuration for view Orphan"));
    EXPECT_TRUE(view.IsVisible());
    EXPECT_TRUE(frame.journal.empty());
}

TEST_F(UIViewTest, ShowingStoresTheSourceTellsItsComponentsAndTurnsInputOnLast) {
    auto& source = frame.AddView("Source", FrameScene::Configuration());
    auto& view = frame.AddView("Target", FrameScene::Configuration());
    // The listener sits two levels below the view's object, so a count of 1 shows that the message
    // travels down the hierarchy.
    auto& listener = view.Object().Find("UICanvas/ViewContent")->AddComponent<AppearListener>();
    frame.loop.Frames(1);
    // The first frame has journaled the initial hide of both views. Without clearing, those
    // entries would precede the ones compared below.
    frame.journal.clear();

    // The steps of Show are written out here to look at the state between them.
    view.ViewWillAppear(&source);
    EXPECT_EQ(view.LastSourceView(), &source);
    EXPECT_EQ(listener.count, 1);
    EXPECT_FALSE(view.InputActive()) << "input comes with ViewAppeared";
    view.SetVisible(true);
    view.ViewAppeared();
    EXPECT_TRUE(view.InputActive());
    EXPECT_TRUE(view.IsVisible());

    Hide(view);
    EXPECT_FALSE(view.InputActive());
    EXPECT_EQ(frame.journal, (std::vector<std::string>{"Target.WillAppear(Source)", "Target.Appeared",
                                                       "Target.WillDisappear", "Target.Disappeared(none)"}));
}

TEST_F(UIViewTest, SafeAreaInsetIsAppliedOnceAndNotWhenIgnored) {
    Engine::Screen::SetSize(1080, 1920);
    // The area starts 60 above the bottom and is 1800 high, so it ends at 1860 and leaves 1920 -
    // 1860 = 60 at the top. That gives the offsets +60 and -60 expected below.
    Engine::Screen::SetSafeArea({0, 60, 1080, 1800});
    auto& view = frame.AddView("Inset", FrameScene::Configuration());
    auto& ignoring = frame.AddView("Ignoring", FrameScene::Configuration());
    ignoring.IgnoreAutoScreenSafe = true;
    frame.loop.Frames(1);

    Show(view);
    Show(ignoring);
    Engine::RectTransform* content = view.ViewContent();
    EXPECT_EQ(content->OffsetMin(), Engine::Vector2(0, 60));
    EXPECT_EQ(content->OffsetMax(), Engine::Vector2(0, -60));
    EXPECT_TRUE(view.SafeSetupApplied());

    // A later change of the layout is not undone by a second appearance.
    content->SetOffsetMin({0, 5});
    content->SetOffsetMax({0, -5});
    Hide(view);
    Show(view);
    EXPECT_EQ(content->OffsetMin(), Engine::Vector2(0, 5));
    EXPECT_EQ(content->OffsetMax(), Engine::Vector2(0, -5));

    EXPECT_EQ(ignoring.ViewContent()->OffsetMin(), Engine::Vector2(0, 0));
    EXPECT_EQ(ignoring.ViewContent()->OffsetMax(), Engine::Vector2(0, 0));
    EXPECT_FALSE(ignoring.SafeSetupApplied());
}

TEST_F(UIViewTest, BackgroundViewFollowsUnlessTheTargetHasItsOwn) {
    auto& backdrop = frame.AddView("Backdrop", FrameScene::Configuration());
    auto& otherBackdrop = frame.AddView("OtherBackdrop", FrameScene::Configuration());
    auto& view = frame.AddView("Front", FrameScene::Configuration());
    auto& plainTarget = frame.AddView("Plain", FrameScene::Configuration());
    auto& backedTarget = frame.AddView("Backed", FrameScene::Configuration());
    // Only the front view and one of the two targets get a background. The plain target keeps
    // none, which is the case that lets the backdrop go.
    view.backgroundView = &backdrop;
    backedTarget.backgroundView = &otherBackdrop;
    frame.loop.Frames(1);
    EXPECT_FALSE(backdrop.IsVisible());

    Show(view);
    EXPECT_TRUE(backdrop.IsVisible());
    Hide(view, &backedTarget);
    EXPECT_TRUE(backdrop.IsVisible()) << "a target with a background keeps this one for it";

    Show(view);
    // The backdrop is still visible from the first half, so this hide is what takes it down: the
    // plain target has no background to hand over to.
    Hide(view, &plainTarget);
    EXPECT_FALSE(backdrop.IsVisible());
}

TEST_F(UIViewTest, AlphaDrivesTheFirstCanvasGroupWithinRange) {
    auto& view = frame.AddView("Faded", FrameScene::Configuration());
    // Values outside 0 to 1 are clamped, not rejected: 3 reads back as 1 and -1 as 0. No frame is
    // needed before setting the alpha.
    view.SetAlpha(0.25f);
    EXPECT_FLOAT_EQ(view.Alpha(), 0.25f);
    view.SetAlpha(3.0f);
    EXPECT_FLOAT_EQ(view.Alpha(), 1.0f);
    view.SetAlpha(-1.0f);
    EXPECT_FLOAT_EQ(view.Alpha(), 0.0f);
}

struct ResolutionCase {
    int width;
    int height;
    bool tall;
};

class ReferenceResolutionTest : public ::testing::TestWithParam<ResolutionCase> {};

TEST_P(ReferenceResolutionTest, TallScreensTakeTheMainResolution) {
    FrameScene frame;
    const auto& c = GetParam();
    auto configuration = FrameScene::Configuration();
    configuration->screenResolution = {1080, 1920};
    configuration->screenResolutionForNarrow = {1536, 2048};
    configuration->matchWidthScaler = false;
    Engine::Screen::SetSize(c.width, c.height);

    // The expectation is read from the configuration, so each case states only which of the two
    // resolutions wins.
    const Engine::Vector2 expected = c.tall ? configuration->screenResolution : configuration->screenResolutionForNarrow;
    EXPECT_EQ(configuration->ScreenResolution(), expected);

    auto& view = frame.AddView("Scaled", configuration);
    frame.loop.Frames(1);
    EXPECT_EQ(view.GetCanvasScaler()->ReferenceResolution(), expected);
    EXPECT_FLOAT_EQ(view.GetCanvasScaler()->MatchWidthOrHeight(), 1.0f) << "not matching the width: the height";
    // The width reported is that of the reference resolution, not of the screen: a 1000 x 1000
    // screen gives 1536.
    EXPECT_FLOAT_EQ(view.ViewWidth(), expected.x);
}

INSTANTIATE_TEST_SUITE_P(Screens, ReferenceResolutionTest,
                         ::testing::Values(ResolutionCase{1080, 1920, true},   // 1.78
                                           ResolutionCase{1536, 2048, false},  // 1.33
                                           ResolutionCase{1000, 1400, true},   // exactly 1.4 counts as tall
                                           ResolutionCase{1000, 1399, false},
                                           ResolutionCase{1000, 1000, false}));

TEST(UIStoryboardConfigurationTest, ReplacingTheMainResolutionChangesTallScreensOnly) {
    UIStoryboardConfiguration configuration;
    configuration.SetScreenResolution({720, 1280});
    // The screen size is passed in, so no scene is needed. 1920 / 1080 is about 1.78 and takes the
    // replaced value; 2048 / 1536 is about 1.33 and keeps the narrow one.
    EXPECT_EQ(configuration.ResolutionFor(1080, 1920), Engine::Vector2(720, 1280));
    EXPECT_EQ(configuration.ResolutionFor(1536, 2048), configuration.screenResolutionForNarrow);
}

}  // namespace
}  // namespace FrameTests
