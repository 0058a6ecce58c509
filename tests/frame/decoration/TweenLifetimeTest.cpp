/*
 * Starts widget animations in a test scene, destroys either the widget or what it animates
 * partway, then keeps stepping the loop until the animation would have ended. The cases sit in one
 * table of named lambdas and run in order on a single fixture, so the scene, loop and tween
 * manager carry over from one to the next, along with objects a case leaves alive. Several cases
 * hold no expectation at all: they pass simply by finishing without a bad memory access. Their
 * step lengths matter, because an animation that had already ended before the destroy would leave
 * nothing to prove.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/AudioClip.h"
#include "engine/scene/ObjectBatch.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Screen.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "frame/delivery/audio/PlayLayeredAudio.h"
#include "frame/delivery/buttons/UIButton.h"
#include "frame/delivery/buttons/UIButtonUxFeedbackOnClick.h"
#include "frame/delivery/buttons/UITweenedToggle.h"
#include "frame/delivery/decoration/ProgressBarView.h"
#include "frame/delivery/decoration/UIEmitter.h"
#include "frame/delivery/decoration/UISpinner.h"
#include "frame/delivery/lists/UICellAppearing.h"
#include "tests/frame/widgets/WidgetScene.h"

using namespace Korvane::Delivery;

namespace {

// Every animation of the widgets writes into scene objects; when what it writes into, or the widget that
// runs it, is destroyed halfway, the animation must end with it and never touch the freed memory (the
// sanitizer reports any such write). Each case starts an animation, destroys something mid-way, lets the
// memory go at the frame's safe point and runs on well past the animation's end.
struct TweenLifetimeTest : ::testing::Test {
    WidgetTests::WidgetScene scene;
    // Must stay below scene: members are built in declaration order and this one takes scene's
    // loop. Destruction runs in reverse, so the manager goes before the loop it was given.
    Engine::TweenManager tweens{scene.loop.Loop()};
    // Screen is reached without an object, so its state does not belong to the fixture; the reset
    // gives the test a known start whatever ran before.
    void SetUp() override { Engine::Screen::Reset(); }
    Engine::GameObject& Root(const char* name) { return scene.Root(name, Engine::TransformKind::Rect); }
};

// Plain pointers that own nothing. Once a case has destroyed an object and stepped the loop, the
// matching pointer here is dead and must not be read again.
struct EmitterParts {
    UIEmitter* emitter = nullptr;
    std::vector<Engine::Image*> rings;
};

// Rings on objects of their own (not under the emitter), so that either can go without the other.
EmitterParts MakeEmitter(TweenLifetimeTest& t) {
    EmitterParts parts;
    // The batch stays open until the function returns, so targets, delays and scales are all set
    // while it is open. The callers then run one frame before Play.
    Engine::ObjectBatch batch;
    for (int i = 0; i < 3; ++i) {
        // The temporary string lives until the end of the whole expression, so the character
        // pointer stays valid throughout the Root call.
        parts.rings.push_back(&t.Root(("Ring" + std::to_string(i)).c_str()).AddComponent<Engine::Image>());
    }
    parts.emitter = &t.Root("Emitter").AddComponent<UIEmitter>();
    parts.emitter->targets = parts.rings;
    // The cases that step 0.5 s and 0.6 s count on the third ring not having started by then.
    // Changing this delay means checking those steps again.
    parts.emitter->delayBetween = 0.4f;
    parts.emitter->timeToFinish = 1.0f;
    parts.emitter->startScale = {0.5f, 0.5f};
    parts.emitter->endScale = {2, 2};
    return parts;
}

TEST_F(TweenLifetimeTest, AnimationsEndWithWhatTheyWriteInto) {
    struct Case {
        const char* name;
        std::function<void(TweenLifetimeTest&)> run;
    };
    const Case cases[] = {
        {"emitter ring destroyed while its loop runs",
         [](TweenLifetimeTest& t) {
             auto parts = MakeEmitter(t);
             t.scene.loop.Frames(1);
             parts.emitter->Play();
             t.scene.loop.Step(0.9);  // two rings loop, the third is still to come
             // From the next step on rings[0] dangles, so only rings 1 and 2 are looked at below.
             parts.rings[0]->Object().Destroy();
             t.scene.loop.Step(3.0);
             // Read 3.9 s after Play, well beyond the 1.0 s of timeToFinish, so a visible ring
             // here is one that is still being animated after a first pass.
             EXPECT_GT(parts.rings[1]->GetColor().a, 0.0f) << "the other rings go on";
             EXPECT_GT(parts.rings[2]->GetColor().a, 0.0f);
         }},
        {"emitter ring destroyed before its turn",
         [](TweenLifetimeTest& t) {
             auto parts = MakeEmitter(t);
             t.scene.loop.Frames(1);
             parts.emitter->Play();
             t.scene.loop.Step(0.5);
             parts.rings[2]->Object().Destroy();
             t.scene.loop.Step(3.0);
             // Three targets less the destroyed one. The lost ring must neither be counted as
             // running nor keep the other two from starting.
             EXPECT_EQ(parts.emitter->RunningSequences(), 2u);
         }},
        {"emitter destroyed while its rings loop",
         [](TweenLifetimeTest& t) {
             auto parts = MakeEmitter(t);
             t.scene.loop.Frames(1);
             parts.emitter->Play();
             t.scene.loop.Step(0.6);
             parts.emitter->Object().Destroy();
             // One frame lets the destruction take effect before the values are recorded; the
             // comparison below then covers only the time after the emitter is gone.
             t.scene.loop.Frames(1);
             const float alpha = parts.rings[0]->GetColor().a;
             const auto scale = parts.rings[0]->GetTransform().LocalScale();
             t.scene.loop.Step(3.0);
             EXPECT_FLOAT_EQ(parts.rings[0]->GetColor().a, alpha) << "nothing animates the rings any more";
             EXPECT_EQ(parts.rings[0]->GetTransform().LocalScale(), scale);
             EXPECT_FLOAT_EQ(parts.rings[2]->GetColor().a, 0.0f) << "the pending start went with the emitter";
         }},
        {"progress bar destroyed mid-way",
         [](TweenLifetimeTest& t) {
             auto& root = t.Root("Bar");
             // Declared outside the block because the block exists to close the batch before
             // SetProgress, while the pointer is still needed after it.
             ProgressBarView* bar;
             {
                 Engine::ObjectBatch batch;
                 auto& fill = root.CreateChild("Fill").AddComponent<Engine::Image>();
                 fill.GetRectTransform()->SetSize({400, 20});
                 bar = &root.AddComponent<ProgressBarView>();
                 bar->fillImage = &fill;
                 bar->edgeImage = &root.CreateChild("Edge").AddComponent<Engine::Image>();
                 bar->smoothAnimationSpeed = 1;
             }
             bar->SetProgress(1.0f);
             // Has to land inside the fill animation. If a faster setting let the bar finish
             // within 0.4 s, the case would still pass but would no longer test anything.
             t.scene.loop.Step(0.4);
             root.Destroy();
             t.scene.loop.Step(1.5);
         }},
        {"spinner destroyed while it fades in and turns",
         [](TweenLifetimeTest& t) {
             auto& root = t.Root("Spinner");
             root.AddComponent<Engine::Image>();
             auto& spinner = root.AddComponent<UISpinner>();
             spinner.ShowSpinner();
             t.scene.loop.Step(0.1);
             root.Destroy();
             t.scene.loop.Step(1.0);
         }},
        {"spinner's picture removed while it fades out",
         [](TweenLifetimeTest& t) {
             auto& root = t.Root("Spinner");
             auto& image = root.AddComponent<Engine::Image>();
             auto& spinner = root.AddComponent<UISpinner>();
             spinner.ShowSpinner();
             // Gives the fade-in time to run, so that HideSpinner has something to fade out; the
             // picture is then removed 0.1 s into that fade.
             t.scene.loop.Step(0.5);
             spinner.HideSpinner();
             t.scene.loop.Step(0.1);
             // Removes the Image component alone. The object and its UISpinner live on, which is
             // why the spinner can still be asked for its state afterwards.
             root.DestroyComponent(image);
             t.scene.loop.Step(1.0);
             // Losing the picture must not leave the spinner stuck: the hide still has to reach
             // its end state.
             EXPECT_FALSE(spinner.IsSpinning());
             root.Destroy();
         }},
        {"appearing cell destroyed while it rises",
         [](TweenLifetimeTest& t) {
             auto& root = t.Root("Cell");
             UICellAppearing* cell;
             {
                 Engine::ObjectBatch batch;
                 root.AddComponent<Engine::CanvasGroup>();
                 cell = &root.AddComponent<UICellAppearing>();
             }
             cell->AnimateIn();
             t.scene.loop.Step(0.1);
             root.Destroy();
             t.scene.loop.Step(1.0);
         }},
        {"layered music destroyed while a layer fades in",
         [](TweenLifetimeTest& t) {
             auto& root = t.Root("Music");
             PlayLayeredAudio* music;
             {
                 Engine::ObjectBatch batch;
                 music = &root.AddComponent<PlayLayeredAudio>();
                 for (int i = 0; i < 2; ++i) {
                     // 220500 samples at 44100 per second on one channel make 5 s. The case steps
                     // about 3.5 s in all, so the music cannot stop merely because a clip ran out.
                     music->layers.push_back(Engine::AudioClip::Create("layer" + std::to_string(i), 44100, 1,
                                                                       std::vector<float>(220500, 0.1f)));
                 }
             }
             t.scene.loop.Frames(1);
             music->StartMusic();
             music->EnableLayer(1);
             t.scene.loop.Step(0.5);
             root.Destroy();
             t.scene.loop.Step(3.0);
         }},
        {"toggle's faces destroyed while it switches",
         [](TweenLifetimeTest& t) {
             auto& root = t.Root("Toggle");
             // The faces hang under a root of their own, so they can be destroyed while the toggle
             // lives. The Off and On positions stay under the toggle's root and survive.
             auto& faces = t.Root("Faces");
             UITweenedToggle* toggle;
             {
                 Engine::ObjectBatch batch;
                 toggle = &root.AddComponent<UITweenedToggle>();
                 toggle->bgOn = &faces.CreateChild("BgOn").AddComponent<Engine::Image>();
                 toggle->handleOn = &faces.CreateChild("HandleOn").AddComponent<Engine::Image>();
                 toggle->handle = &faces.CreateChild("Handle").GetTransform();
                 toggle->offPos = &root.CreateChild("Off").GetTransform();
                 toggle->onPos = &root.CreateChild("On").GetTransform();
                 // The 0.2 s step below falls inside this half second, and the 1.0 s step after
                 // the destroy goes well past its end.
                 toggle->time = 0.5f;
             }
             toggle->SetToggle(true);
             t.scene.loop.Step(0.2);
             faces.Destroy();
             t.scene.loop.Step(1.0);
             // The on state belongs to the toggle and not to its pictures, so it must hold
             // although the switch could not be shown to its end.
             EXPECT_TRUE(toggle->isOn());
         }},
        {"button destroyed during its click sequence",
         [](TweenLifetimeTest& t) {
             auto& root = t.Root("Button");
             root.AddComponent<Engine::Image>();
             auto& button = root.AddComponent<UIButton>();
             Engine::PointerEventData click;
             button.OnPointerClick(click);
             t.scene.loop.Frames(2);
             // Checked before the destroy, so the case cannot pass with a click sequence that
             // never began or was already over.
             EXPECT_TRUE(button.IsClicking());
             root.Destroy();
             t.scene.loop.Step(1.0);
         }},
        {"click feedback's button destroyed while it squashes and flashes",
         [](TweenLifetimeTest& t) {
             auto& root = t.Root("Button");
             Engine::Button* button;
             {
                 Engine::ObjectBatch batch;
                 root.AddComponent<Engine::Image>();
                 button = &root.AddComponent<Engine::Button>();
                 root.AddComponent<UIButtonUxFeedbackOnClick>();
             }
             t.scene.loop.Frames(1);  // the feedback starts and subscribes
             button->Press();
             t.scene.loop.Step(0.05);
             root.Destroy();
             t.scene.loop.Step(1.0);
         }},
    };
    for (const auto& c : cases) {
        // Adds the case name to a failed expectation, which would otherwise show only a line
        // inside a lambda.
        SCOPED_TRACE(c.name);
        c.run(*this);
        // Two more frames let pending destruction and leftover callbacks of this case run before
        // the next one adds its objects.
        scene.loop.Frames(2);
    }
}

}  // namespace
