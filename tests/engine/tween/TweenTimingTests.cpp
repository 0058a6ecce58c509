/*
 * Checks when tweens start, advance, loop, finish and die, and which value they hold at those
 * moments. The tests build tweens through the Tweens functions, advance the fixture's loop by
 * frames or by seconds, and compare the tweened variable or transform with a value worked out
 * beforehand. A linear ease is chosen where the expected value should be a plain fraction of the
 * way. The step lengths are multiples of 1/60 s, the length of one frame, so no check falls in the
 * middle of a frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <new>
#include <string>
#include <vector>

#include "engine/scene/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "tests/support/SceneTestFixture.h"

using namespace Engine;
using ::testing::ElementsAre;

namespace {

class TweenTiming : public TestSupport::SceneTest {
protected:
    // Built on the fixture's loop, so stepping the loop is what moves the tweens. Its
    // ActiveCount() shows whether finished or killed tweens have really left.
    TweenManager tweens{loop.Loop()};
    float value = 0;
    // Getter and setter both capture the fixture, so the tween reads and writes `value`, and a
    // test can change or check it between steps.
    std::shared_ptr<ValueTween<float>> FloatTo(float end, double duration) {
        return Tweens::To<float>([this] { return value; }, [this](const float& v) { value = v; }, end, duration);
    }
};

// Walks a slide of 0.4 s up to its last frame: half the time, then all but one frame, then that
// frame. One frame before the end it must still be short of 0 and not completed. The end is
// compared exactly, because the last frame has to land on the end value itself and not on a
// rounded ease result.
TEST_F(TweenTiming, AnExponentialSlideReachesItsEndExactlyAtItsDuration) {
    auto& view = GameObject::Create("ViewContent", TransformKind::Rect);
    auto* rect = view.GetRectTransform();
    rect->SetAnchoredPosition({540, 0});
    bool completed = false;
    auto slide = Tweens::LocalMoveX(*rect, 0, 0.4);
    slide->SetEase(Ease::OutExpo).OnComplete([&] { completed = true; });
    loop.Step(0.2);
    EXPECT_NEAR(rect->AnchoredPosition().x, 540 * (1 - EvaluateEase(Ease::OutExpo, 0.5f)), 0.01);
    EXPECT_FALSE(completed);
    loop.Step(0.2 - 1.0 / 60);
    EXPECT_FALSE(completed);
    EXPECT_GT(rect->AnchoredPosition().x, 0);
    loop.Step(1.0 / 60);
    EXPECT_TRUE(completed);
    EXPECT_EQ(rect->AnchoredPosition().x, 0);
    EXPECT_FALSE(slide->IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTiming, ATweenMadeDuringAFrameStartsCountingInTheNextOne) {
    std::shared_ptr<ValueTween<float>> made;
    // The lambda runs inside the frame. If that frame's 1/60 s counted, the value 0.25 s later
    // would be about 0.533 instead of 0.5.
    auto sub = loop.Scheduler().NextFrame([&] { made = FloatTo(1, 0.5); });
    loop.Frames(1);  // made inside this frame: no time of this frame counts
    EXPECT_EQ(value, 0);
    made->SetEase(Ease::Linear);
    loop.Step(0.25);
    EXPECT_NEAR(value, 0.5f, 1e-5);
    loop.Step(0.25);
    EXPECT_EQ(value, 1);
}

TEST_F(TweenTiming, VectorsAndColoursTweenChannelByChannel) {
    Color color{1, 0, 0, 1};
    // Red is 1 at both ends and must stay exactly 1, while blue rises and alpha falls to one half.
    auto flash = Tweens::To<Color>([&] { return color; }, [&](const Color& c) { color = c; }, Color{1, 0, 1, 0}, 0.2);
    flash->SetEase(Ease::Linear);
    Vector2 at{0, 100};
    auto move = Tweens::To<Vector2>([&] { return at; }, [&](const Vector2& v) { at = v; }, Vector2{50, 0}, 0.2);
    // A relative end is an offset from the start: {0, 100} plus {50, 0} gives {50, 100}, so x is
    // 25 halfway and y stays at 100.
    move->SetEase(Ease::Linear).SetRelative();
    loop.Step(0.1);
    EXPECT_NEAR(color.b, 0.5f, 1e-4);
    EXPECT_NEAR(color.a, 0.5f, 1e-4);
    EXPECT_EQ(color.r, 1);
    EXPECT_NEAR(at.x, 25, 1e-3);
    loop.Step(0.1);
    EXPECT_EQ(color, Color(1, 0, 1, 0));
    EXPECT_EQ(at, Vector2(50, 100));
}

TEST_F(TweenTiming, ATweenFromAGivenValueStartsThere) {
    value = 5;
    auto t = FloatTo(1, 0.2);
    // From(0) replaces the current value 5 as the start. One frame is 1/12 of 0.2 s, so the value
    // becomes 1/12; starting at 5 it would be about 4.67.
    t->From(0).SetEase(Ease::Linear);
    loop.Frames(1);
    EXPECT_NEAR(value, 1.0f / 12, 1e-4);
}

TEST_F(TweenTiming, DelayWaitsAndTheStartIsReadWhenTheDelayEnds) {
    auto t = FloatTo(10, 1);
    t->SetDelay(0.5).SetEase(Ease::Linear);
    loop.Step(0.25);
    value = 4;  // changed while the tween waits: the tween starts from here
    loop.Step(0.25);
    EXPECT_EQ(value, 4);
    loop.Step(0.5);
    // Half of the duration has passed since the delay ended: 4 + (10 - 4) * 0.5 = 7. A start read
    // at creation would give 5.
    EXPECT_NEAR(value, 7, 1e-4);
    loop.Step(0.5);
    EXPECT_EQ(value, 10);
}

TEST_F(TweenTiming, ScaledTimeStandsStillAtTimeScaleZeroUnlessTheTweenIsUnscaled) {
    float other = 0;
    auto scaled = FloatTo(1, 1);
    scaled->SetEase(Ease::Linear);
    auto real = Tweens::To<float>([&] { return other; }, [&](const float& v) { other = v; }, 1, 1);
    // The unscaled tween goes by real frame time and gets halfway through its 1 s, while the other
    // one receives no time at all.
    real->SetEase(Ease::Linear).SetUnscaledTime();
    loop.Time().SetTimeScale(0);
    loop.Step(0.5);
    EXPECT_EQ(value, 0);
    EXPECT_NEAR(other, 0.5f, 1e-4);
}

TEST_F(TweenTiming, KillStopsWhereItIsAndKillWithCompleteJumpsToTheEnd) {
    std::vector<std::string> calls;
    auto a = FloatTo(1, 1);
    a->SetEase(Ease::Linear).OnComplete([&] { calls.push_back("a complete"); }).OnKill([&] {
        calls.push_back("a killed");
    });
    float b = 0;
    auto tb = Tweens::To<float>([&] { return b; }, [&](const float& v) { b = v; }, 8, 1);
    tb->OnComplete([&] { calls.push_back("b complete"); });
    loop.Step(0.5);
    // A plain Kill() leaves the value where it is and runs OnKill but not OnComplete. Kill(true)
    // writes the end value and runs OnComplete, all before the call returns.
    a->Kill();
    tb->Kill(true);
    EXPECT_NEAR(value, 0.5f, 1e-4);
    EXPECT_EQ(b, 8);
    EXPECT_THAT(calls, ElementsAre("a killed", "b complete"));
    // A live tween would reach 1 in this step, so an unchanged 0.5 shows that the killed one no
    // longer writes.
    loop.Step(1);
    EXPECT_NEAR(value, 0.5f, 1e-4);
}

TEST_F(TweenTiming, KillAllStopsEveryRunningTween) {
    auto a = FloatTo(1, 1);
    auto s = Tweens::NewSequence();
    int called = 0;
    // The callback is due at 0.5 s, well inside the 1 s step below, so a count of 0 shows that
    // KillAll reaches sequences too.
    s->AppendInterval(0.5).AppendCallback([&] { ++called; });
    Tweens::KillAll();
    loop.Step(1);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

struct LoopCase {
    const char* name;
    LoopType type;
    float at0_75, at1_5, at2_0;  // values of a linear 0 -> 10 tween of 1 s with 2 rounds
};

TEST_F(TweenTiming, LoopsRestartReverseOrContinue) {
    // At 1.5 s the second round is half done: Restart runs 0 to 10 again and gives 5, Yoyo runs 10
    // back to 0 and also gives 5, Incremental runs on from 10 to 20 and gives 15. Restart and Yoyo
    // differ only in the value at 2.0 s.
    const LoopCase cases[] = {
        {"restart", LoopType::Restart, 7.5f, 5, 10},
        {"yoyo", LoopType::Yoyo, 7.5f, 5, 0},
        {"incremental", LoopType::Incremental, 7.5f, 15, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        value = 0;
        int rounds = 0;
        auto t = FloatTo(10, 1);
        t->SetEase(Ease::Linear).SetLoops(2, c.type).OnStepComplete([&] { ++rounds; });
        loop.Step(0.75);
        EXPECT_NEAR(value, c.at0_75, 1e-3);
        loop.Step(0.75);
        EXPECT_NEAR(value, c.at1_5, 1e-3);
        EXPECT_EQ(rounds, 1);
        loop.Step(0.5);
        EXPECT_NEAR(value, c.at2_0, 1e-3);
        EXPECT_EQ(rounds, 2);
        EXPECT_FALSE(t->IsActive());
    }
}

TEST_F(TweenTiming, ARelativeEndlessTurnKeepsTurningFromWhereItEnded) {
    auto& spinner = GameObject::Create("Spinner");
    spinner.GetTransform().SetLocalRotation(30);
    auto turn = Tweens::LocalRotate(spinner.GetTransform(), -360, 0.5);
    // A loop count of -1 never ends. In 1.25 s there are 2.5 rounds of 0.5 s, so the angle moves
    // by 2.5 * -360 = -900 from 30 and is not wrapped into a single turn.
    turn->SetRelative().SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
    loop.Step(1.25);
    EXPECT_NEAR(spinner.GetTransform().LocalRotation(), 30 - 900, 1e-2);
    turn->Kill();  // stopped where it is
    loop.Step(0.5);
    EXPECT_NEAR(spinner.GetTransform().LocalRotation(), 30 - 900, 1e-2);
}

TEST_F(TweenTiming, ATweenOnADestroyedObjectDiesSilently) {
    auto& card = GameObject::Create("Card");
    bool completed = false;
    bool killed = false;
    auto t = Tweens::Scale(card.GetTransform(), 2, 1);
    t->OnComplete([&] { completed = true; }).OnKill([&] { killed = true; });
    loop.Step(0.5);
    // The target goes while the tween is halfway. Unlike Kill(), this end runs neither callback.
    card.Destroy();
    loop.Step(1);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(killed);
    EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenTiming, KillTweensOfATargetStopsOnlyItsTweens) {
    auto& a = GameObject::Create("A");
    auto& b = GameObject::Create("B");
    auto ta = Tweens::LocalMoveX(a.GetTransform(), 100, 1);
    auto tb = Tweens::LocalMoveX(b.GetTransform(), 100, 1);
    // LocalMoveX registers the transform as the target by itself, so its address is enough to find
    // the tween.
    EXPECT_TRUE(Tweens::IsTweening(&a.GetTransform()));
    EXPECT_EQ(Tweens::KillTweensOf(&a.GetTransform()), 1);
    loop.Step(1);
    EXPECT_EQ(a.GetTransform().LocalPosition().x, 0);
    EXPECT_EQ(b.GetTransform().LocalPosition().x, 100);
}

TEST_F(TweenTiming, APunchSpringsAwayAndEndsOnItsStart) {
    auto& button = GameObject::Create("Button");
    auto punch = Tweens::PunchScale(button.GetTransform(), {0, -0.31f, 0}, 0.2, 2, 1);
    float lowest = 1;
    float highest = 1;
    // Eleven frames are about 0.183 s, just short of the 0.2 s duration, so the extremes are
    // sampled while the punch still runs. The full punch would bring y to 0.69; x has no punch and
    // must not move.
    for (int i = 0; i < 11; ++i) {
        loop.Frames(1);
        float y = button.GetTransform().LocalScale().y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
        EXPECT_EQ(button.GetTransform().LocalScale().x, 1);
    }
    EXPECT_LT(lowest, 0.8f);   // squashed most of the way
    EXPECT_GT(highest, 1.05f); // and sprung past its start
    loop.Step(0.1);
    EXPECT_EQ(button.GetTransform().LocalScale(), Vector3(1, 1, 1));
    EXPECT_FALSE(punch->IsActive());
}

TEST_F(TweenTiming, ACurveEasesTheTween) {
    // Up to 1 at half time and back to 0: the value returns to its start.
    AnimationCurve bump({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    auto t = FloatTo(10, 1);
    // The curve's value is the fraction of the way from start to end, so 1 gives 10 and the
    // closing 0 finishes the tween on its start instead of its end value.
    t->SetEase(bump);
    loop.Step(0.5);
    EXPECT_NEAR(value, 10, 1e-3);
    loop.Step(0.5);
    EXPECT_NEAR(value, 0, 1e-3);
}

// Tweens are found by their target's address; an owner that has ended takes its tweens with it at once, so a new
// object made in its place in the same frame is neither tweening nor loses anything to a kill of its tweens.
TEST_F(TweenTiming, ANewObjectAtAnEndedOwnersAddressHasNoTweens) {
    struct Owner {
        float x = 0;
        Lifetime life;
    };
    alignas(Owner) std::byte storage[sizeof(Owner)];  // both owners in the same place
    auto* first = new (storage) Owner;
    // The link ends the tween together with `life`; the target makes it findable by address.
    Tweens::To<float>([first] { return first->x; }, [first](const float& v) { first->x = v; }, 1, 1)
        ->SetLink(first->life)
        .SetTarget(first);
    loop.Step(0.1);
    ASSERT_TRUE(Tweens::IsTweening(first));
    // Objects made by placement new need an explicit destructor call. This one ends `life`, and
    // the tween with it, before the storage is used again.
    first->~Owner();
    auto* second = new (storage) Owner;
    EXPECT_FALSE(Tweens::IsTweening(second));
    // A leftover tween killed with completion would write 1 through the old pointer, which is now
    // the second owner's address. No kills and an x of 0 rule that out.
    EXPECT_EQ(Tweens::KillTweensOf(second, true), 0);
    loop.Step(1);
    EXPECT_EQ(second->x, 0);
    second->~Owner();
}

}  // namespace
