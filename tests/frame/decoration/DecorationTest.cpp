/*
 * Checks decorative effects that run over time: a spinner, a ring emitter, a progress bar, a
 * particle fade and two wandering movers. Each test steps a simulated loop by chosen amounts and
 * samples the widget between steps, so the amounts are picked to fall just before or after a
 * moment that matters. Much of the attention goes to interruption: hiding twice, stopping with
 * starts pending, or changing the goal halfway. The movers pick their targets themselves, so their
 * tests assert bounds and counts, not exact paths.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/ObjectBatch.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "frame/delivery/decoration/ParticleFader.h"
#include "frame/delivery/decoration/ProgressBarView.h"
#include "frame/delivery/decoration/UIEmitter.h"
#include "frame/delivery/decoration/UIMover.h"
#include "frame/delivery/decoration/UISmoothMover.h"
#include "frame/delivery/decoration/UISpinner.h"
#include "tests/frame/widgets/WidgetScene.h"

using namespace Korvane::Delivery;

namespace {

// The scene comes first because the tween manager is constructed from its loop.
struct DecorationTest : ::testing::Test {
    WidgetTests::WidgetScene scene;
    Engine::TweenManager tweens{scene.loop.Loop()};
    Engine::GameObject& Canvas() { return scene.Root("Canvas", Engine::TransformKind::Rect); }
};

// One continuous story on one spinner, so later timings build on the earlier steps: show, a full
// turn, hide, a repeated hide, and a show that interrupts a hide.
TEST_F(DecorationTest, SpinnerLife) {
    auto& object = Canvas();
    auto& image = object.AddComponent<Engine::Image>();
    auto& spinner = object.AddComponent<UISpinner>();
    EXPECT_FALSE(image.Enabled()) << "hidden from creation";

    spinner.HideSpinner();  // never shown: nothing
    scene.loop.Step(0.5);
    EXPECT_FALSE(image.Enabled());

    // Made transparent first so that the fade-in has something to do; the opacity has to reach 1
    // within the next 0.3 s.
    image.SetAlpha(0);
    spinner.ShowSpinner();
    EXPECT_TRUE(image.Enabled());
    scene.loop.Step(0.3);
    EXPECT_FLOAT_EQ(image.GetColor().a, 1.0f);
    // Together with the 0.3 s above this makes one second, which is one full turn.
    scene.loop.Step(0.7);
    // Brings the rotation into 0 to 360. fmod keeps the sign of its input, so a clockwise quarter
    // turn of -90 gives -90 and becomes 270 after adding 360.
    auto angle = [&] {
        float a = std::fmod(object.GetTransform().LocalRotation(), 360.0f);
        return a < 0 ? a + 360.0f : a;
    };
    // Around a full turn the angle may read 359.8 or 0.2. Taking the smaller distance to 0 or 360
    // treats both as 0.2.
    EXPECT_NEAR(std::min(angle(), 360.0f - angle()), 0.0f, 0.5f) << "one turn a second";
    scene.loop.Step(0.25);
    const float rotation = object.GetTransform().LocalRotation();
    EXPECT_NEAR(angle(), 270.0f, 1.0f) << "clockwise, continuing from where the last turn ended";

    spinner.HideSpinner();
    scene.loop.Step(0.2);
    EXPECT_FLOAT_EQ(object.GetTransform().LocalRotation(), rotation) << "stopped where it was";
    EXPECT_TRUE(image.Enabled()) << "still fading out";
    spinner.HideSpinner();  // a second hide does nothing
    // 0.35 s after the first hide the image is off. Had the second hide restarted the fade, it
    // would be only 0.15 s old, and at 0.2 s the fade was seen to be still running.
    scene.loop.Step(0.15);
    EXPECT_FALSE(image.Enabled());

    // Shown again before a hide's fade-out has ended: the old fade must not switch the new spin off.
    spinner.ShowSpinner();
    scene.loop.Step(0.5);
    spinner.HideSpinner();
    scene.loop.Step(0.1);
    spinner.ShowSpinner();
    // Runs well past the time at which the interrupted fade would have ended, so a leftover
    // completion that disables the image would show up.
    scene.loop.Step(0.6);
    EXPECT_TRUE(image.Enabled());
    EXPECT_FLOAT_EQ(image.GetColor().a, 1.0f);
    EXPECT_TRUE(spinner.IsSpinning());
}

struct EmitterFixture {
    std::vector<Engine::Image*> images;
    UIEmitter* emitter = nullptr;
};

// Builds an emitter with three rings, each starting 0.4 s after the one before and running for 1
// s. The batch closes when the function returns, so the emitter starts up with its fields already
// set.
EmitterFixture MakeEmitter(Engine::GameObject& root) {
    EmitterFixture f;
    Engine::ObjectBatch batch;
    for (int i = 0; i < 3; ++i) f.images.push_back(&root.CreateChild("Ring" + std::to_string(i)).AddComponent<Engine::Image>());
    f.emitter = &root.AddComponent<UIEmitter>();
    f.emitter->targets = f.images;
    f.emitter->delayBetween = 0.4f;
    f.emitter->timeToFinish = 1.0f;
    f.emitter->startScale = {0.5f, 0.5f};
    f.emitter->endScale = {2, 2};
    f.emitter->startAlpha = 0.8f;
    return f;
}

// The first ring also waits the full delay. Starts fall at 0.4, 0.8 and 1.2 s, and the samples are
// taken at 0.39, 0.41, 0.81 and 1.21 s, one just before the first start and then one just after
// each.
TEST_F(DecorationTest, EmitterStartsTargetsOneAfterAnother) {
    auto f = MakeEmitter(Canvas());
    scene.loop.Frames(1);  // prepared on its first frame
    for (auto* image : f.images) {
        EXPECT_FLOAT_EQ(image->GetColor().a, 0.0f);
        // The start scale has two components, and the prepared scale has 0 for its depth.
        EXPECT_EQ(image->GetTransform().LocalScale(), Engine::Vector3(0.5f, 0.5f, 0));
    }
    f.emitter->Play();
    f.emitter->Play();  // playing already: nothing more
    auto started = [&] {
        int n = 0;
        // The comparison yields 0 or 1, so the sum counts the rings that have become visible.
        for (auto* image : f.images) n += image->GetColor().a > 0.0f;
        return n;
    };
    scene.loop.Step(0.39);
    EXPECT_EQ(started(), 0);
    scene.loop.Step(0.02);
    EXPECT_EQ(started(), 1);
    scene.loop.Step(0.4);
    EXPECT_EQ(started(), 2);
    scene.loop.Step(0.4);
    EXPECT_EQ(started(), 3);
    // Three sequences for three rings also shows that the second Play call did not schedule a
    // second set.
    EXPECT_EQ(f.emitter->RunningSequences(), 3u);
}

TEST_F(DecorationTest, EmitterStopCancelsTheStartsStillPending) {
    auto f = MakeEmitter(Canvas());
    scene.loop.Frames(1);
    f.emitter->Play();
    scene.loop.Step(0.5);  // the first target runs, two are pending
    f.emitter->Stop();
    const float frozen = f.images[0]->GetColor().a;
    // The pending starts were due at 0.8 and 1.2 s, so two more seconds would reveal either one
    // had it not been cancelled.
    scene.loop.Step(2.0);
    EXPECT_FLOAT_EQ(f.images[0]->GetColor().a, frozen) << "stopped where it stood";
    EXPECT_FLOAT_EQ(f.images[1]->GetColor().a, 0.0f);
    EXPECT_FLOAT_EQ(f.images[2]->GetColor().a, 0.0f);
    EXPECT_EQ(f.emitter->RunningSequences(), 0u);
    EXPECT_FALSE(f.emitter->IsPlaying());
    f.emitter->Play();  // and it can play again
    // Past the third start at 1.2 s counted from the new Play, so the delays begin afresh after a
    // stop.
    scene.loop.Step(1.3);
    EXPECT_EQ(f.emitter->RunningSequences(), 3u);
}

// Checks the bar at rest, after a full run and when its goal is reversed midway. The edge image
// has to follow the fill in both position and width.
TEST_F(DecorationTest, ProgressBarAnimatesFromWhereItStands) {
    auto& root = Canvas();
    ProgressBarView* bar;
    Engine::Image* fill;
    Engine::Image* edge;
    {
        Engine::ObjectBatch batch;
        auto& fillObject = root.CreateChild("Fill");
        // The fill is 400 wide and centred, so the edge sits at -200 plus 400 times the progress:
        // -200 when empty and 0 at one half.
        fillObject.GetRectTransform()->SetSize({400, 20});
        fill = &fillObject.AddComponent<Engine::Image>();
        fill->SetType(Engine::Image::Type::Filled);
        edge = &root.CreateChild("Edge").AddComponent<Engine::Image>();
        bar = &root.AddComponent<ProgressBarView>();
        bar->fillImage = fill;
        bar->edgeImage = edge;
        bar->smoothAnimationSpeed = 2;
        // The edge's width factor grows from 1 at no progress to 3 at full progress, which gives 2
        // at one half.
        bar->edgeWidthByProgress = Engine::AnimationCurve::Linear(0, 1, 1, 3);
    }
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.0f);
    EXPECT_FLOAT_EQ(edge->GetTransform().LocalPosition().x, -200.0f);
    std::vector<float> shown;
    auto sub = bar->OnAnimationChanged().Subscribe([&](float v) { shown.push_back(v); });
    bar->SetProgress(0.5f);
    scene.loop.Step(0.5);
    EXPECT_FLOAT_EQ(bar->Current(), 0.5f);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(edge->GetTransform().LocalPosition().x, 0.0f) << "the edge rides the end of the fill";
    EXPECT_FLOAT_EQ(edge->GetTransform().LocalScale().x, 2.0f);
    ASSERT_FALSE(shown.empty());
    // The last value reported to subscribers has to be the goal itself, not the value one frame
    // short of it.
    EXPECT_FLOAT_EQ(shown.back(), 0.5f);

    bar->SetProgress(1.0f);
    scene.loop.Step(0.25);
    const float midway = bar->Current();
    EXPECT_GT(midway, 0.5f);
    bar->SetProgress(0.0f);
    // A single frame after the reversal: the value must not rise above the point reached, and must
    // not have jumped to the new goal either.
    scene.loop.Frames(1);
    EXPECT_LE(bar->Current(), midway) << "continues from the value reached";
    EXPECT_GT(bar->Current(), 0.5f);
    scene.loop.Step(0.5);
    EXPECT_FLOAT_EQ(bar->Current(), 0.0f);
    sub.Dispose();
}

// Covers a complete show, then a show cut short by a hide. The fade acts on the colour of the
// particles already alive, so the test reads them directly.
TEST_F(DecorationTest, ParticleFadeRunsFromTransparentToOpaqueAndHidingClears) {
    auto& root = Canvas();
    Engine::ParticleSystem* system;
    ParticleFader* fader;
    {
        Engine::ObjectBatch batch;
        system = &root.AddComponent<Engine::ParticleSystem>();
        system->emissionRate = 200;
        // Longer than the whole test, so particles do not expire while their opacity is being
        // followed.
        system->startLifetime = 5;
        fader = &root.AddComponent<ParticleFader>();
    }
    fader->Initialize();  // what the scene's container does on injection
    fader->FadeParticleSystem(true);
    EXPECT_TRUE(system->IsEmitting());
    scene.loop.Frames(2);
    ASSERT_GT(system->ParticleCount(), 0u);
    std::vector<int> alphas;
    // The limit of 40 frames keeps a fade that does not end from hanging the test. In that case
    // the opacity checks below are still made.
    for (int i = 0; i < 40 && fader->IsFading(); ++i) {
        alphas.push_back(system->Particles().front().color.a);
        scene.loop.Frames(1);
    }
    ASSERT_GT(alphas.size(), 3u);
    EXPECT_LT(alphas[0], 20);
    for (size_t i = 1; i < alphas.size(); ++i) EXPECT_GE(alphas[i], alphas[i - 1]);
    // Once the fade is over each live particle has to be fully opaque, including those emitted
    // while it ran, with red left at its full value.
    for (const auto& p : system->Particles()) {
        EXPECT_EQ(p.color.a, 255);
        EXPECT_EQ(p.color.r, 255);
    }

    fader->FadeParticleSystem(true);
    scene.loop.Frames(5);
    fader->FadeParticleSystem(false);  // cancels the show at once and runs from opaque
    scene.loop.Frames(1);
    // Five frames into the show the particles were still faint. A value above 240 one frame later
    // shows that the hide starts from opaque and not from the opacity reached.
    EXPECT_GT(system->Particles().front().color.a, 240);
    scene.loop.Step(0.6);
    EXPECT_FALSE(fader->IsFading());
    EXPECT_EQ(system->ParticleCount(), 0u);
    EXPECT_FALSE(system->IsEmitting());
}

TEST_F(DecorationTest, FaderNeverInjectedDoesNothing) {
    auto& root = Canvas();
    auto& system = root.AddComponent<Engine::ParticleSystem>();
    auto& fader = root.AddComponent<ParticleFader>();
    // Initialize has not been called here, unlike in the test above, and the request has to be
    // ignored without starting emission.
    fader.FadeParticleSystem(true);
    EXPECT_FALSE(system.IsEmitting());
    EXPECT_FALSE(fader.IsFading());
}

// Runs once with a minimum opacity of 1, where the opacity must hold still, and once with 0.5,
// where it must move both ways within its range.
TEST_F(DecorationTest, MoverWandersRoundItsStartAndFlickersOnlyBelowOne) {
    for (float minAlpha : {1.0f, 0.5f}) {
        SCOPED_TRACE(minAlpha);
        auto& object = Canvas();
        object.GetTransform().SetLocalPosition({100, 200, 0});
        UIMover* mover;
        Engine::CanvasGroup* group;
        {
            Engine::ObjectBatch batch;
            group = &object.AddComponent<Engine::CanvasGroup>();
            mover = &object.AddComponent<UIMover>();
            mover->minAlpha = minAlpha;
            mover->alphaSpeed = 4;
            mover->speed = 40;
            // Limits per axis around the starting point of 100 and 200, so x stays within 90 to
            // 110 and y within 194 to 206. The extra 0.01 in the checks allows for float rounding.
            mover->maxDeviation = {10, 6};
        }
        mover->Play();
        float low = 1, high = 0;
        bool rose = false;
        float previous = group->Alpha();
        for (int i = 0; i < 600; ++i) {
            scene.loop.Frames(1);
            const auto p = object.GetTransform().LocalPosition();
            ASSERT_LE(std::fabs(p.x - 100), 10.01f);
            ASSERT_LE(std::fabs(p.y - 200), 6.01f);
            ASSERT_LE(std::fabs(mover->targetPosition.x - 100), 10.0f);
            low = std::min(low, group->Alpha());
            high = std::max(high, group->Alpha());
            // The small margin keeps rounding noise from counting as a rise.
            rose = rose || group->Alpha() > previous + 1e-4f;
            previous = group->Alpha();
        }
        if (minAlpha == 1.0f) {
            EXPECT_FLOAT_EQ(low, 1.0f);
        } else {
            EXPECT_GE(low, 0.5f);
            EXPECT_LT(low, 0.9f);
            EXPECT_TRUE(rose) << "the opacity goes back up as well as down";
        }
        mover->Stop();
        EXPECT_FALSE(object.ActiveSelf());
    }
}

// The flicker draws a new target once the opacity has come down to within 0.01 of it, and at every frame
// while the opacity lies below it; above it, the opacity sinks towards the target it has.
TEST_F(DecorationTest, MoverDrawsANewOpacityTargetWhenAtOrBelowTheCurrentOne) {
    struct Case {
        const char* name;
        float alpha;
        float target;
        bool drawsAnew;
    };
    const Case cases[] = {
        {"above the target", 0.9f, 0.6f, false},
        {"within 0.01 above it", 0.605f, 0.6f, true},
        {"below the target", 0.6f, 0.95f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& object = Canvas();
        UIMover* mover;
        Engine::CanvasGroup* group;
        {
            Engine::ObjectBatch batch;
            group = &object.AddComponent<Engine::CanvasGroup>();
            mover = &object.AddComponent<UIMover>();
            mover->minAlpha = 0.5f;
        }
        // Play comes first, so the opacity and target set next replace whatever the mover chose
        // itself. Exactly one frame then decides whether the target is redrawn.
        mover->Play();
        group->SetAlpha(c.alpha);
        mover->targetAlpha = c.target;
        scene.loop.Frames(1);
        // A redraw is recognised by the target no longer being equal to the value that was
        // planted.
        EXPECT_EQ(mover->targetAlpha != c.target, c.drawsAnew);
        EXPECT_GE(mover->targetAlpha, 0.5f);
        EXPECT_LE(mover->targetAlpha, 1.0f);
        if (!c.drawsAnew) {
            EXPECT_LT(group->Alpha(), c.alpha);
        }
        object.Destroy();
    }
}

TEST_F(DecorationTest, SmoothMoverDrawsANewTargetEveryIntervalEvenWhenFarAway) {
    auto& object = Canvas();
    UISmoothMover* mover;
    {
        Engine::ObjectBatch batch;
        object.AddComponent<Engine::CanvasGroup>();
        mover = &object.AddComponent<UISmoothMover>();
        mover->maxDeviation = {500, 500};
        // So slow against a range of 500 that the mover stays far from its targets, which leaves
        // the elapsed time as the cause of each new draw.
        mover->speed = 0.02f;
        mover->timeBetweenMoves = 1.5f;
    }
    mover->Play();
    scene.loop.Frames(1);
    int draws = 0;
    // The target held after the first frame is the baseline and is not counted as a draw.
    Engine::Vector3 target = mover->targetPosition;
    for (int i = 0; i < int(6.1 * 60); ++i) {
        scene.loop.Frames(1);
        if (!(mover->targetPosition == target)) {
            ++draws;
            target = mover->targetPosition;
        }
    }
    EXPECT_EQ(draws, 4);
}

}  // namespace
