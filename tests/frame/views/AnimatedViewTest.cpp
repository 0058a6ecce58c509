/*
 * Checks how a screen moves its parts in and out, and when a segue that waits for them fires. The
 * fixture builds a view, a target view and a segue inside an open batch; a test adds parts, calls
 * Ready to wake the screen, starts a movement and steps game time to chosen moments. Parts take
 * their duration and stagger step from a configuration, and their order in the view's list decides
 * when each one moves. The view also runs decorations and switches buttons alongside the parts,
 * and fakes record what it does to them.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/scene/ObjectBatch.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "frame/delivery/views/AnimatedView.h"
#include "frame/delivery/views/AnimatedViewFade.h"
#include "frame/delivery/views/AnimatedViewScale.h"
#include "frame/delivery/views/AnimatedViewSlide.h"
#include "frame/delivery/views/CurveSetter.h"
#include "frame/delivery/views/IAuthoredTween.h"
#include "frame/delivery/views/UISegue.h"
#include "tests/frame/views/FrameScene.h"

namespace FrameTests {
namespace {

using namespace Korvane::Delivery::Views;
using Korvane::Entity::AnimationConfig;
using Korvane::Entity::AnimationType;

// Starts out as playing, so that a test can see the view stop it at creation.
class FakeFlickering final : public Engine::Component, public IFlickering {
public:
    void Play() override { playing = true; ++plays; }
    void Stop() override { playing = false; ++stops; }
    bool playing = true;
    int plays = 0;
    int stops = 0;
};

// A duration of -1 and an empty curve mean that nothing has been applied yet.
class FakeAuthoredTween final : public Engine::Component, public IAuthoredTween {
public:
    void SetDuration(float seconds) override { duration = seconds; }
    void SetEaseCurve(const std::optional<Engine::AnimationCurve>& value) override { curve = value; }
    float duration = -1;
    std::optional<Engine::AnimationCurve> curve;
};

class AnimatedViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Scene data builds a screen inside a batch: its parts exist and are set up before any of them wakes.
        batch.emplace();
        config.settings.push_back({AnimationType::Old, std::nullopt, std::nullopt, 1.0f, 0.5f});
        // The parts' timings come from this entry: 0.4 s of movement and 0.1 s between parts. The
        // entry before it has other numbers, so a mix-up of types would show.
        config.settings.push_back({AnimationType::Standard, std::nullopt, std::nullopt, 0.4f, 0.1f});
        view = &frame.AddView<AnimatedView>("Animated", FrameScene::Configuration());
        view->SetAnimationConfig(&config);
        target = &frame.AddView("Next", FrameScene::Configuration());
        segue = &view->Object().CreateChild("ToNext").AddComponent<UISegue>();
        segue->TargetViewId = "Next";
        flickering = &view->Object().Find("UICanvas/ViewContent")->CreateChild("Sparkle").AddComponent<FakeFlickering>();
        button = &view->Object().Find("UICanvas/ViewContent")->CreateChild("Play").AddComponent<FakeFlickering>();
        view->tappableButtons.push_back(button);
    }

    // Parts are added in call order, and that order is their stagger index. The group is there for
    // fades, whose alpha the tests read; slide and scale parts do without it.
    template <class Element>
    Element& AddElement(const std::string& name, bool withGroup = true) {
        Engine::GameObject& part = view->Object().Find("UICanvas/ViewContent")->CreateChild(name);
        if (withGroup) part.AddComponent<Engine::CanvasGroup>();
        auto& element = part.AddComponent<Element>();
        element.SetAnimationConfig(&config);
        view->animatedElements.push_back(&element);
        return element;
    }
    static float Alpha(const AnimatedViewElement& e) { return e.GetComponent<Engine::CanvasGroup>()->Alpha(); }
    // Moves to a moment counted from the last Begin, not by that amount: StepTo(0.1) and then
    // StepTo(0.4) advance by 0.1 and 0.3. Moments after one Begin therefore have to be given in
    // rising order.
    void StepTo(double secondsAfterStart) { frame.loop.Step(secondsAfterStart - (frame.loop.Time().GameTime() - start)); }
    // Has to follow the start of a movement directly, or every moment given to StepTo is off by
    // the time in between.
    void Begin() { start = frame.loop.Time().GameTime(); }
    // Ends the build: the screen wakes, and starts on the next frame.
    void Ready() {
        batch.reset();
        frame.loop.Frames(1);
    }

    FrameScene frame;
    // Built on the frame's loop, so it has to be declared after the frame.
    Engine::TweenManager tweens{frame.loop.Loop()};
    AnimationConfig config;
    AnimatedView* view = nullptr;
    RecordingView* target = nullptr;
    UISegue* segue = nullptr;
    FakeFlickering* flickering = nullptr;
    FakeFlickering* button = nullptr;
    double start = 0;
    // Declared last and so destroyed first: in a test that never calls Ready, the batch ends while
    // the scene, the tweens and the configuration still exist.
    std::optional<Engine::ObjectBatch> batch;
};

// Part i starts at i * 0.1 and takes 0.4, so the third runs from 0.2 to 0.6. On the way out the
// index counts from the end: the third leaves at 0, the second at 0.1 and the first at 0.2.
TEST_F(AnimatedViewTest, PartsComeInOneStaggerStepApartAndLeaveLastFirst) {
    auto& first = AddElement<AnimatedViewFade>("First");
    auto& second = AddElement<AnimatedViewFade>("Second");
    auto& third = AddElement<AnimatedViewFade>("Third");
    Ready();
    // Checks stop one frame short of a start time, where the earlier part has already moved and
    // the next one has not.
    const double f = frame.loop.frameSeconds;

    view->ViewWillAppear(nullptr);
    Begin();
    EXPECT_FLOAT_EQ(Alpha(first), 0);
    EXPECT_FLOAT_EQ(Alpha(third), 0);
    StepTo(0.1 - f);
    EXPECT_GT(Alpha(first), 0);
    EXPECT_FLOAT_EQ(Alpha(second), 0) << "starts at 0.1 s";
    StepTo(0.2 - f);
    EXPECT_GT(Alpha(second), 0);
    EXPECT_FLOAT_EQ(Alpha(third), 0) << "starts at 0.2 s";
    StepTo(0.4);
    EXPECT_FLOAT_EQ(Alpha(first), 1);
    EXPECT_LT(Alpha(third), 1);
    StepTo(0.6);
    EXPECT_FLOAT_EQ(Alpha(third), 1);

    view->AnimateOut();
    Begin();
    StepTo(0.1 - f);
    EXPECT_LT(Alpha(third), 1) << "the last part leaves at once";
    EXPECT_FLOAT_EQ(Alpha(second), 1);
    StepTo(0.2 - f);
    EXPECT_LT(Alpha(second), 1);
    EXPECT_FLOAT_EQ(Alpha(first), 1) << "the first part leaves at 0.2 s";
    StepTo(0.6);
    EXPECT_FLOAT_EQ(Alpha(first), 0);
}

TEST_F(AnimatedViewTest, AnimatedSegueFiresOneStaggerStepAfterTheLastPartIsOut) {
    AddElement<AnimatedViewFade>("First");
    AddElement<AnimatedViewFade>("Second");
    AddElement<AnimatedViewFade>("Third");
    Ready();
    view->ViewWillAppear(nullptr);
    frame.loop.Step(1);
    EXPECT_FALSE(flickering->stops == 1 && !flickering->playing);

    view->AnimateOutAndSegue(segue);
    Begin();
    // The last part is out at 0.2 + 0.4 = 0.6. The wait multiplies the step by the number of parts
    // and not by the last index, which gives 0.7.
    EXPECT_NEAR(view->OutAnimationSeconds(), 0.4 + 0.1 * 3, 1e-6);
    StepTo(0.7 - frame.loop.frameSeconds);
    EXPECT_FALSE(target->IsVisible());
    EXPECT_TRUE(flickering->playing) << "decorations run until the segue fires";
    StepTo(0.7 + 2 * frame.loop.frameSeconds);  // the timer, then the segue's next frame
    EXPECT_TRUE(target->IsVisible());
    EXPECT_FALSE(flickering->playing);
}

// The empty slot still takes up an index. Coming in, the third part waits until 0.2; leaving, it
// goes at once and the first part waits until 0.2. The segue's wait counts three slots and is 0.7,
// not 0.6.
TEST_F(AnimatedViewTest, AMissingPartIsSkippedBothWaysButCountsInTheSegueDelay) {
    auto& first = AddElement<AnimatedViewFade>("First");
    view->animatedElements.push_back({});
    auto& third = AddElement<AnimatedViewFade>("Third");
    Ready();
    const double f = frame.loop.frameSeconds;

    view->ViewWillAppear(nullptr);
    Begin();
    StepTo(0.2 - f);
    EXPECT_FLOAT_EQ(Alpha(third), 0) << "keeps its position, index 2";
    StepTo(0.7);
    view->AnimateOut();
    Begin();
    StepTo(0.2 - f);
    EXPECT_LT(Alpha(third), 1);
    EXPECT_FLOAT_EQ(Alpha(first), 1) << "index 2 from the end";
    EXPECT_NEAR(view->OutAnimationSeconds(), 0.4 + 0.1 * 3, 1e-6);
}

TEST_F(AnimatedViewTest, FlickeringsStopAtCreationPlayOnTheWayInAndButtonsFollowTheParts) {
    Ready();
    EXPECT_FALSE(flickering->playing);
    EXPECT_GE(flickering->stops, 1);

    // Disabled by hand first, so that the check below shows the way in enabling it.
    button->SetEnabled(false);
    view->ViewWillAppear(nullptr);
    EXPECT_TRUE(view->AnimatedIn());
    EXPECT_TRUE(flickering->playing);
    EXPECT_TRUE(button->Enabled());
    // Asks for the way in once more. The view is already in, so the decorations must not be played
    // again.
    view->ViewAppeared();
    EXPECT_EQ(flickering->plays, 1) << "a second AnimateIn without AnimateOut does nothing";

    // The way out disables the buttons at once but leaves the decorations running; stopping those
    // is tied to the segue.
    view->AnimateOut();
    EXPECT_FALSE(button->Enabled());
    EXPECT_TRUE(flickering->playing);
    // A repeated call must leave the view out and not turn its state round.
    view->AnimateOut();
    EXPECT_FALSE(view->AnimatedIn());
}

TEST_F(AnimatedViewTest, ADecorationDestroyedBeforeTheViewIsLeftOut) {
    auto& lasting = view->Object().Find("UICanvas/ViewContent")->CreateChild("Glow").AddComponent<FakeFlickering>();
    auto* leavingDuringSegue =
        &view->Object().Find("UICanvas/ViewContent")->CreateChild("Spark").AddComponent<FakeFlickering>();
    Ready();
    EXPECT_EQ(view->Flickerings().size(), 4u);  // the button is a fake decoration too

    flickering->Object().Destroy();
    // The object is released in the frames below, so the fixture must not go on pointing at it.
    flickering = nullptr;
    frame.loop.Frames(2);  // the destroyed object is released
    view->ViewWillAppear(nullptr);
    EXPECT_TRUE(lasting.playing);
    // Sparkle has dropped out; Play, Glow and Spark remain.
    EXPECT_EQ(view->Flickerings().size(), 3u);

    view->AnimateOutAndSegue(segue);
    // Disappears between the request and the firing of the segue, so the stop at the end has to
    // pass over it as well.
    leavingDuringSegue->Object().Destroy();
    frame.loop.Step(1);
    EXPECT_TRUE(target->IsVisible());
    EXPECT_FALSE(lasting.playing) << "the decorations left are stopped once the segue fires";
}

// With the way in switched off, nothing is touched: the alpha keeps its 1, the button stays
// disabled as set here, and the decorations stay stopped.
TEST_F(AnimatedViewTest, WithAnimateInOffPartsStayInPlaceAndButtonsAsAuthored) {
    auto& part = AddElement<AnimatedViewFade>("Part");
    view->doAnimateIn = false;
    button->SetEnabled(false);
    Ready();
    view->ViewWillAppear(nullptr);
    view->ViewAppeared();
    frame.loop.Step(0.5);
    EXPECT_FLOAT_EQ(Alpha(part), 1);
    EXPECT_FALSE(button->Enabled());
    EXPECT_FALSE(flickering->playing);
}

// One part gives a wait of 0.4 + 0.1 = 0.5 s although there is no movement to wait for, and the
// part keeps its scale of 1.
TEST_F(AnimatedViewTest, SeguingOutOfAViewThatNeverCameInWaitsTheSameAndMovesNothing) {
    auto& part = AddElement<AnimatedViewScale>("Part", false);
    Ready();
    view->AnimateOutAndSegue(segue);
    Begin();
    StepTo(0.5 - frame.loop.frameSeconds);
    EXPECT_FALSE(target->IsVisible());
    EXPECT_EQ(part.GetTransform().LocalScale(), Engine::Vector3(1, 1, 1));
    StepTo(0.5 + 2 * frame.loop.frameSeconds);
    EXPECT_TRUE(target->IsVisible());
}

TEST_F(AnimatedViewTest, SlideAndScalePartsStartOffScreenAndFromNothing) {
    auto& slide = AddElement<AnimatedViewSlide>("Slide", false);
    // Set before Ready, so this is the resting place the part returns to. Off screen to the left
    // of it is x = 10 - 2222 = -2212, with y unchanged.
    slide.GetRectTransform()->SetAnchoredPosition({10, 20});
    slide.SetDirection(AnimatedViewSlide::Direction::Left);
    auto& scale = AddElement<AnimatedViewScale>("Scale", false);
    // A resting scale other than 1 shows that the part grows to its own scale and not to a fixed
    // one.
    scale.GetTransform().SetLocalScale({2, 2, 1});
    Ready();

    view->ViewWillAppear(nullptr);
    EXPECT_EQ(slide.GetRectTransform()->AnchoredPosition(), Engine::Vector2(10 - 2222, 20));
    EXPECT_EQ(scale.GetTransform().LocalScale(), Engine::Vector3(0, 0, 0));
    // One second covers both movements: the second part ends at 0.1 + 0.4 = 0.5.
    frame.loop.Step(1);
    EXPECT_EQ(slide.GetRectTransform()->AnchoredPosition(), Engine::Vector2(10, 20));
    EXPECT_EQ(scale.GetTransform().LocalScale(), Engine::Vector3(2, 2, 1));

    view->AnimateOut();
    frame.loop.Step(1);
    EXPECT_EQ(slide.GetRectTransform()->AnchoredPosition(), Engine::Vector2(10 - 2222, 20));
    EXPECT_EQ(scale.GetTransform().LocalScale(), Engine::Vector3(0, 0, 0));
}

TEST(AnimatedViewSlideTest, EachDirectionMovesByTheSameDistance) {
    FrameScene frame;
    auto& slide = Engine::GameObject::Create("Slide", Engine::TransformKind::Rect).AddComponent<AnimatedViewSlide>();
    frame.loop.Frames(1);
    // The part rests at zero, so its off-screen position equals the offset itself. A value outside
    // the enum must give no offset.
    const std::pair<AnimatedViewSlide::Direction, Engine::Vector2> cases[] = {
        {AnimatedViewSlide::Direction::Top, {0, 2222}},
        {AnimatedViewSlide::Direction::Below, {0, -2222}},
        {AnimatedViewSlide::Direction::Left, {-2222, 0}},
        {AnimatedViewSlide::Direction::Right, {2222, 0}},
        {static_cast<AnimatedViewSlide::Direction>(7), {0, 0}},
    };
    for (auto& [direction, offset] : cases) {
        slide.SetDirection(direction);
        EXPECT_EQ(slide.OffscreenPosition(), offset) << static_cast<int>(direction);
    }
}

// Without a matching setting, time and delay are both 0, so the wait is 0 + 0 * 1 = 0 and a few
// frames are enough for the segue to run.
TEST_F(AnimatedViewTest, AMissingSettingWarnsAndRunsWithoutTimeOrDelay) {
    AnimationConfig empty;
    view->SetAnimationConfig(&empty);
    auto& part = AddElement<AnimatedViewFade>("Part");
    part.SetAnimationConfig(&empty);
    Ready();
    EXPECT_TRUE(frame.logs.Contains("[AnimationConfig] Curve setting not detected: Standard"));
    EXPECT_FLOAT_EQ(part.Settings().time, 0);
    EXPECT_DOUBLE_EQ(view->OutAnimationSeconds(), 0);
    EXPECT_FLOAT_EQ(empty.GetTime(AnimationType::Old), 0);
    EXPECT_FALSE(empty.GetCurve(AnimationType::Old).has_value());

    view->AnimateOutAndSegue(segue);
    frame.loop.Frames(3);
    EXPECT_TRUE(target->IsVisible());
}

TEST_F(AnimatedViewTest, TheFirstSettingOfATypeIsTheOneUsed) {
    // Appended behind the fixture's entry of the same type, so a lookup that let later entries win
    // would return 9 and not 0.4.
    config.settings.push_back({AnimationType::Standard, std::nullopt, std::nullopt, 9.0f, 9.0f});
    EXPECT_FLOAT_EQ(config.GetTime(AnimationType::Standard), 0.4f);
    EXPECT_FLOAT_EQ(config.GetSettings(AnimationType::Old).delay, 0.5f);
}

// Each of the two calls logs one error and returns, so a part without its own movement does not
// break off the caller.
TEST_F(AnimatedViewTest, TheAbstractPartOnlyReportsThatItWasNotOverridden) {
    auto& part = view->Object().CreateChild("Abstract").AddComponent<AnimatedViewElement>();
    part.AnimateIn(0);
    part.AnimateOut(0);
    EXPECT_EQ(frame.logs.Count(Engine::LogType::Error), 2u);
    EXPECT_TRUE(frame.logs.Contains("[AnimatedViewElement] Override this method"));
}

TEST_F(AnimatedViewTest, CurveSetterAppliesTheSettingToTheAuthoredTweenOrSaysWhereItIsMissing) {
    Engine::AnimationCurve curve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    config.settings[0].curve = curve;
    auto& withTween = Engine::GameObject::Create("Pulse");
    auto& authored = withTween.AddComponent<FakeAuthoredTween>();
    auto& setter = withTween.AddComponent<CurveSetter>();
    // Selects the fixture's first entry, the one with a time of 1.0 and the curve filled in above.
    setter.animationType = AnimationType::Old;
    setter.SetAnimation(config);
    EXPECT_FLOAT_EQ(authored.duration, 1.0f);
    ASSERT_TRUE(authored.curve.has_value());
    EXPECT_EQ(authored.curve->Keys().size(), curve.Keys().size());

    // There is no tween on this object, so the log has to carry the object's name for it to be
    // found in a scene.
    auto& alone = Engine::GameObject::Create("Lonely").AddComponent<CurveSetter>();
    alone.SetAnimation(config);
    EXPECT_TRUE(frame.logs.Contains("Lonely"));
}


TEST_F(AnimatedViewTest, WhilePausedThePartsAndTheSegueTimerStandStill) {
    auto& part = AddElement<AnimatedViewFade>("Part");
    Ready();
    view->ViewWillAppear(nullptr);
    frame.loop.Step(1);
    const double f = frame.loop.frameSeconds;

    view->AnimateOutAndSegue(segue);
    // Time stops just after the request. The 2 s stepped next are well past the 0.5 s wait, so a
    // timer that ran on real time would fire here.
    frame.loop.Time().SetTimeScale(0);
    frame.loop.Step(2);
    EXPECT_FLOAT_EQ(Alpha(part), 1) << "a paused app moves no part";
    EXPECT_FALSE(target->IsVisible()) << "a paused app does not leave its screen";

    frame.loop.Time().SetTimeScale(1);
    // The wait is measured from here, because none of it was used up while paused.
    Begin();
    StepTo(0.5 - f);
    EXPECT_FALSE(target->IsVisible());
    StepTo(0.5 + 2 * f);
    EXPECT_TRUE(target->IsVisible()) << "one part: 0.4 s plus one stagger step of game time";
    EXPECT_FLOAT_EQ(Alpha(part), 0);
}

TEST_F(AnimatedViewTest, TheSegueTimerDiesWithItsView) {
    // A segue that outlives the view: it would still find a source under its own screen if the timer fired.
    auto& other = frame.AddView("Other", FrameScene::Configuration());
    auto& outliving = other.Object().CreateChild("ToNextFromOther").AddComponent<UISegue>();
    outliving.TargetViewId = "Next";
    // The segue names the view as its source but belongs to the other screen, so destroying the
    // view leaves the segue itself alive.
    outliving.changedSourceView = view;
    Ready();
    view->ViewWillAppear(nullptr);
    frame.loop.Step(1);

    view->AnimateOutAndSegue(&outliving);
    // The view goes while the timer is still running, and the full second stepped afterwards
    // carries time past the moment it was due.
    frame.loop.Step(0.2);
    view->Object().Destroy();
    frame.loop.Step(1);
    EXPECT_FALSE(target->IsVisible()) << "a screen gone before its timer fires performs nothing";
}

}  // namespace
}  // namespace FrameTests
