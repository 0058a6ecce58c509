/*
 * Drives button widgets with simulated pointer input and checks the sounds, click events, colours,
 * sprites and enabled flags that result. The fixture supplies a canvas, a frame loop stepped by
 * hand and a tween manager on that same loop, so time passes only when a test asks for it. A
 * typical test builds an object, assigns the component's public fields, clicks or presses at the
 * middle of the screen and then steps frames before asserting. Where a check stands directly after
 * a call with no step between, it also pins that the effect is immediate.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/ObjectBatch.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Screen.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerSimulator.h"
#include "engine/ui/Text.h"
#include "frame/delivery/buttons/ActivateWhenButtonIsInteractable.h"
#include "frame/delivery/buttons/SimulateButtonSpriteDisabledState.h"
#include "frame/delivery/buttons/SimulateButtonSpriteSwap.h"
#include "frame/delivery/buttons/ToggleHideBackgroundOnChanged.h"
#include "frame/delivery/buttons/UIButton.h"
#include "frame/delivery/buttons/UIButtonState.h"
#include "frame/delivery/buttons/UIButtonUxFeedbackOnClick.h"
#include "frame/delivery/buttons/UISelectableInputField.h"
#include "frame/entity/AudioConfig.h"
#include "frame/interactor/IPlayAudio.h"
#include "tests/frame/widgets/WidgetScene.h"
#include "tests/support/LogCapture.h"

using namespace Korvane::Delivery;

namespace {

// Shared press point. ButtonObject gives its objects a size but no position, so this has to stay
// inside the rectangle that an unplaced object gets on the reset screen.
const Engine::Vector2 Centre{270, 480};

// Stands in for the audio service and records what goes through Play. The other calls do nothing
// and IsPlaying reports false, so a sound sent through PlayClip or PlayMusic would not show up in
// a test's count.
struct RecordingAudio final : Korvane::Interactor::IPlayAudio {
    // One entry per Play call in call order, so the size is the number of sounds requested so far.
    std::vector<Korvane::Entity::SoundClipPtr> played;
    void PlayClip(const std::shared_ptr<Engine::AudioClip>&, float, float, bool) override {}
    void Play(const Korvane::Entity::SoundClipPtr& c, bool) override { played.push_back(c); }
    void PlayMusic(const Korvane::Entity::SoundClipPtr&) override {}
    void StopMusic(const Korvane::Entity::SoundClipPtr&, bool, float) override {}
    void StopCurrentMusic(bool, float) override {}
    void Stop(const Korvane::Entity::SoundClipPtr&) override {}
    void MuteMusic() override {}
    void UnmuteMusic() override {}
    void ChangePitch(const Korvane::Entity::SoundClipPtr&, float) override {}
    void ChangePitchMusic(float) override {}
    bool IsPlaying(const Korvane::Entity::SoundClipPtr&) const override { return false; }
};

// Member order matters: tweens and finger are constructed from parts of scene, so scene has to be
// declared before them, and it is then destroyed after them.
struct ButtonTest : ::testing::Test {
    WidgetTests::WidgetScene scene;
    Engine::TweenManager tweens{scene.loop.Loop()};
    Engine::GameObject* canvas = nullptr;
    Engine::PointerSimulator finger{scene.events, 0};

    // The screen is global state, so it is reset before the canvas is created and a size set by an
    // earlier test cannot leak in.
    void SetUp() override {
        Engine::Screen::Reset();
        canvas = &scene.Root("Canvas", Engine::TransformKind::Rect);
        canvas->AddComponent<Engine::Canvas>();
        canvas->AddComponent<Engine::GraphicRaycaster>();
    }
    // Makes the clickable rectangle with its image but adds no button component, because each test
    // chooses which one to attach. The object is a child of the canvas, so a test that loops has
    // to destroy it or the next one lands on top of it.
    Engine::GameObject& ButtonObject(const char* name = "Button") {
        auto& o = canvas->CreateChild(name);
        o.GetRectTransform()->SetSize({200, 100});
        o.AddComponent<Engine::Image>();
        return o;
    }
};

// Separates three effects of a click: the sound, the scale sequence and the event. The button's
// own flag stops the sound and the event, while a blocking group or a secondary pointer button
// stops just the event.
TEST_F(ButtonTest, ClickPlaysItsSoundAndFiresAtTheStartOfTheScaleEase) {
    struct Case {
        const char* name;
        bool interactable;
        bool groupAllows;
        bool sound;
        bool fires;
        // The default lets the first three rows leave this column out and still press with the
        // left button.
        Engine::PointerEventData::Button pointerButton = Engine::PointerEventData::Button::Left;
    };
    const Case cases[] = {
        {"interactable", true, true, true, true},
        {"own flag off", false, true, false, false},
        {"group blocks interaction", true, false, true, false},
        {"secondary button", true, true, true, false, Engine::PointerEventData::Button::Right},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& object = ButtonObject(c.name);
        auto& group = object.AddComponent<Engine::CanvasGroup>();
        group.SetInteractable(c.groupAllows);
        auto& button = object.AddComponent<UIButton>();
        button.SetInteractable(c.interactable);
        // The button is given the address of this local, so the object is destroyed and a frame
        // run further down, before the source goes out of scope.
        Engine::AudioSource sound;
        // 44100 samples at 44100 Hz in one channel make one second of audio, long enough to be
        // still playing when it is checked right after the release.
        sound.SetClip(Engine::AudioClip::Create("tap", 44100, 1, std::vector<float>(44100, 0.1f)));
        button.clickSound = &sound;
        int clicks = 0;
        // The handler captures a counter local to this iteration, which is why the subscription is
        // disposed before the iteration ends.
        auto sub = button.OnClick().Subscribe([&] { ++clicks; });
        // Starting at half size makes the ease visible: had the release not scaled the object
        // back, the later check for 1 would read 0.5. That check runs for each row, including the
        // one whose own flag is off.
        object.GetTransform().SetLocalScale({0.5f, 0.5f, 1});

        scene.events.PointerDown(0, Centre, c.pointerButton);
        scene.events.PointerUp(0, Centre);
        // Checked before any frame has run, so the sound has to start within the pointer calls
        // themselves, whereas the click event is looked for one frame later.
        EXPECT_EQ(sound.IsPlaying(), c.sound);
        scene.loop.Frames(1);
        EXPECT_EQ(clicks, c.fires ? 1 : 0);
        // The click comes at the start of the sequence, while its 0.2 s scale ease still runs.
        EXPECT_EQ(button.IsClicking(), c.sound);
        // 0.25 s is longer than the 0.2 s ease, so the sequence has finished by the checks below.
        scene.loop.Step(0.25);
        EXPECT_FLOAT_EQ(object.GetTransform().LocalScale().x, 1.0f) << "the release eases the scale back too";
        EXPECT_FALSE(button.IsClicking());
        // Counted again after the sequence has ended, to show that its end does not raise the
        // event a second time.
        EXPECT_EQ(clicks, c.fires ? 1 : 0);
        sub.Dispose();
        object.Destroy();
        scene.loop.Frames(1);
    }
}

// The looks are asserted with no frame step at all, both after creation and after each change, so
// the component has to apply them when it starts up and inside its setters.
TEST_F(ButtonTest, StateButtonLooksMatchTheFlagFromTheFirstFrame) {
    UIButtonState* button;
    Engine::Text* label;
    Engine::Image *onImage, *offImage;
    {
        // The fields and the flag are set while the batch is open, and the looks are checked as
        // soon as its scope closes. The scope therefore has to end before the first assertion.
        Engine::ObjectBatch batch;
        auto& object = ButtonObject();
        label = &object.CreateChild("Label").AddComponent<Engine::Text>();
        onImage = &object.CreateChild("On").AddComponent<Engine::Image>();
        offImage = &object.CreateChild("Off").AddComponent<Engine::Image>();
        button = &object.AddComponent<UIButtonState>();
        button->targetText = label;
        button->onColor = Engine::Color::Green();
        button->offColor = Engine::Color::Red();
        button->targetOn = onImage;
        button->targetOff = offImage;
        button->SetInteractable(false);
    }
    EXPECT_EQ(label->GetColor(), Engine::Color::Red());
    EXPECT_FALSE(onImage->Enabled());
    EXPECT_TRUE(offImage->Enabled());
    button->SetInteractable(true);
    EXPECT_TRUE(button->Interactable());
    EXPECT_EQ(label->GetColor(), Engine::Color::Green());
    EXPECT_TRUE(onImage->Enabled());
    EXPECT_FALSE(offImage->Enabled());
    // Hiding acts on the label's enabled flag, and showing it again has to bring it back without
    // another change of the interactable flag.
    button->HideText(true);
    EXPECT_FALSE(label->Enabled());
    button->HideText(false);
    EXPECT_TRUE(label->Enabled());

    UIButtonState* bare;
    {
        Engine::ObjectBatch batch;
        bare = &ButtonObject("Bare").AddComponent<UIButtonState>();
    }
    bare->SetInteractable(false);  // unset looks are skipped
    EXPECT_FALSE(bare->Interactable());
}

// Plain pointers into the scene, filled inside the batch scope and used after it. They own nothing
// and are stale once the object is destroyed.
struct FeedbackFixture {
    Engine::GameObject* object;
    Engine::Image* image;
    UIButtonUxFeedbackOnClick* feedback;
};

// Follows one click into the middle of its effect, interrupts it with a second click and checks
// that scale and colour finish at their starting values. It runs once for each of the two flash
// colours.
TEST_F(ButtonTest, ClickFeedbackSquashesFlashesAndEndsOnTheRecordedValues) {
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "magenta");
        // The audio recorder and the config are injected by address, so both have to outlive the
        // feedback component. The object is destroyed and a frame run at the end of the iteration
        // for that reason.
        RecordingAudio audio;
        auto config = Korvane::Entity::AudioConfig{};
        FeedbackFixture f;
        {
            Engine::ObjectBatch batch;
            f.object = &ButtonObject(dark ? "Dark" : "Magenta");
            f.image = f.object->GetComponent<Engine::Image>();
            // Red and blue are 0.2 here, lower than in either flash colour, so both channels move
            // during the flash and the sums below can detect it.
            f.image->SetColor(Engine::Color(0.2f, 0.6f, 0.2f, 1));
            f.object->AddComponent<UIButton>();
            f.feedback = &f.object->AddComponent<UIButtonUxFeedbackOnClick>();
            f.feedback->Inject(&config, &audio);
            f.feedback->useDarkColor = dark;
        }
        scene.loop.Frames(1);
        const Engine::Color original = f.image->GetColor();
        finger.Click(Centre);
        scene.loop.Frames(1);  // the click fires
        // An assert and not an expect, because the next line indexes the first entry and would
        // read past the end of an empty vector.
        ASSERT_EQ(audio.played.size(), 1u);
        EXPECT_EQ(audio.played[0], config.clickSound);
        // Lands inside the effect: the height is away from 1 and the colour has left the original
        // but need not have reached the target.
        scene.loop.Step(0.06);
        auto s = f.object->GetTransform().LocalScale();
        EXPECT_FLOAT_EQ(s.x, 1.0f) << "only the height is punched";
        EXPECT_NE(s.y, 1.0f);
        const Engine::Color target = dark ? Engine::Color(0.4f, 0.1f, 0.4f, 1) : Engine::Color::Magenta();
        const Engine::Color mid = f.image->GetColor();
        // For the dark flash the largest possible shift is 0.2 in red plus 0.2 in blue, 0.4 in
        // total, so the threshold of 0.05 asks for a visible part of it.
        EXPECT_GT(std::fabs(mid.r - original.r) + std::fabs(mid.b - original.b), 0.05f);
        // The check above proves movement, this one proves direction: blue has to be nearer to the
        // target than it was at the start.
        EXPECT_LT(std::fabs(mid.b - target.b), std::fabs(original.b - target.b));

        // A second click in the middle starts again from the recorded values.
        finger.Click(Centre);
        scene.loop.Frames(1);
        // Long enough for the restarted effect to end. Had the second click recorded the
        // half-flashed colour or the squashed height as its base, the two checks below would find
        // those values.
        scene.loop.Step(0.3);
        EXPECT_EQ(f.object->GetTransform().LocalScale(), Engine::Vector3(1, 1, 1));
        EXPECT_EQ(f.image->GetColor(), original);
        EXPECT_EQ(audio.played.size(), 2u);
        f.object->Destroy();
        scene.loop.Frames(1);
    }
}

TEST_F(ButtonTest, ClickFeedbackWithoutAButtonWarnsAndStaysInert) {
    // Capturing starts before the component is added, so the warning is caught whether it is
    // logged on adding or during the first frame.
    TestSupport::LogCapture log;
    auto& object = canvas->CreateChild("Lonely");
    object.AddComponent<UIButtonUxFeedbackOnClick>();
    scene.loop.Frames(1);
    EXPECT_TRUE(log.Contains("[UIButtonUxFeedbackOnClick] No button found for Ux feedback in object: Lonely"));
}

// Runs once with keepOn off and once with it on: activation shows the selected sprite in both, and
// after deselection it stays only when keepOn is set. The changes are checked without stepping a
// frame.
TEST_F(ButtonTest, InputFieldShowsItsSelectedPictureWhileFocused) {
    for (bool keepOn : {false, true}) {
        auto on = Engine::Sprite::FromTexture(Engine::Texture::Create(2, 2), "on");
        auto off = Engine::Sprite::FromTexture(Engine::Texture::Create(2, 2), "off");
        auto& object = ButtonObject("Field");
        auto* background = object.GetComponent<Engine::Image>();
        background->SetSprite(off);
        auto& field = object.AddComponent<UISelectableInputField>();
        field.SetTargetGraphic(background);
        field.on = on;
        field.off = off;
        field.keepOn = keepOn;
        field.ActivateInputField();
        EXPECT_EQ(background->GetSprite(), on);
        // Clearing the event system's selection is how the field loses focus here; the field
        // itself is not called.
        scene.events.SetSelected(nullptr);
        EXPECT_EQ(background->GetSprite(), keepOn ? on : off) << (keepOn ? "keepOn" : "plain");
        object.Destroy();
    }
}

// With deactivate false the element is active while the button is not interactable and inactive
// once it is; with deactivate true it is the other way round. The element is a sibling of the
// button, so it has to be destroyed separately.
TEST_F(ButtonTest, InteractableMirrorAndToggleBackground) {
    for (bool deactivate : {false, true}) {
        auto& object = ButtonObject("Mirror");
        auto& button = object.AddComponent<UIButton>();
        auto& element = canvas->CreateChild("Element");
        auto& mirror = object.AddComponent<ActivateWhenButtonIsInteractable>();
        mirror.element = &element;
        mirror.deactivate = deactivate;
        button.SetInteractable(false);
        // The mirror is not told about the flag change, so frames have to pass before the element
        // is checked.
        scene.loop.Frames(2);
        EXPECT_EQ(element.ActiveSelf(), !deactivate);
        button.SetInteractable(true);
        scene.loop.Frames(1);
        EXPECT_EQ(element.ActiveSelf(), deactivate);
        object.Destroy();
        element.Destroy();
    }
    auto& toggle = canvas->CreateChild("Toggle");
    auto& background = toggle.CreateChild("Background").AddComponent<Engine::Image>();
    // No image is assigned to the component, so it has to find the background among its children.
    // The child is therefore created first, and a frame runs before the first call.
    auto& hide = toggle.AddComponent<ToggleHideBackgroundOnChanged>();
    scene.loop.Frames(1);
    hide.OnToggleChanged(true);
    EXPECT_EQ(background.GetColor(), Engine::Color::Clear());
    hide.OnToggleChanged(false);
    EXPECT_EQ(background.GetColor(), Engine::Color::White());
}

// Two components write to the same two images, one for the pressed look and one for the disabled
// look. The test checks that neither overrides the other at the wrong moment.
TEST_F(ButtonTest, DisabledSpriteSwapShowsDisabledColoursAndIgnoresPresses) {
    Engine::RectTransform *face, *shadow, *label;
    Engine::Image *faceImage, *shadowImage;
    UIButton* button;
    SimulateButtonSpriteDisabledState* disabled;
    {
        Engine::ObjectBatch batch;
        auto& object = ButtonObject();
        shadow = object.CreateChild("Shadow").GetRectTransform();
        shadowImage = &shadow->Object().AddComponent<Engine::Image>();
        face = object.CreateChild("Face").GetRectTransform();
        faceImage = &face->Object().AddComponent<Engine::Image>();
        label = object.CreateChild("Label").GetRectTransform();
        faceImage->SetColor(Engine::Color(1, 1, 1));
        shadowImage->SetColor(Engine::Color(0.5f, 0.5f, 0.5f));
        button = &object.AddComponent<UIButton>();
        auto& swap = object.AddComponent<SimulateButtonSpriteSwap>();
        swap.normalTransform = face;
        swap.pressedTransfrom = shadow;
        swap.normalColor = Engine::Color(1, 1, 1);
        swap.pressedColor = Engine::Color(0.5f, 0.5f, 0.5f);
        swap.pressedShadowColor = Engine::Color(0.2f, 0.2f, 0.2f);
        disabled = &object.AddComponent<SimulateButtonSpriteDisabledState>();
        disabled->normalImage = faceImage;
        disabled->pressedImage = shadowImage;
        disabled->disabledNormalColor = Engine::Color(0.7f, 0.7f, 0.7f);
        disabled->disabledPressedColor = Engine::Color(0.3f, 0.3f, 0.3f);
    }
    scene.loop.Frames(1);
    finger.Press(Centre);
    // Two frames run with the finger held, so a per-frame update that put the normal colour back
    // on an interactable button would be caught.
    scene.loop.Frames(2);
    EXPECT_EQ(faceImage->GetColor(), Engine::Color(0.5f, 0.5f, 0.5f)) << "the pressed look holds while pressed";
    finger.Release();

    button->SetInteractable(false);
    scene.loop.Frames(1);
    EXPECT_EQ(faceImage->GetColor(), Engine::Color(0.7f, 0.7f, 0.7f));
    EXPECT_EQ(shadowImage->GetColor(), Engine::Color(0.3f, 0.3f, 0.3f));
    finger.Press(Centre);
    // Under the same sprite swap an accepted press moves the label to -15, so 0 shows that the
    // disabled button did not react.
    EXPECT_FLOAT_EQ(label->LocalPosition().y, 0.0f) << "presses are ignored";
    finger.Release();
    button->SetInteractable(true);
    scene.loop.Frames(1);
    // Enabling restores the resting pair: the face gets the swap's normal colour, 1, and the
    // shadow gets its pressed colour, 0.5.
    EXPECT_EQ(faceImage->GetColor(), Engine::Color(1, 1, 1));
    EXPECT_EQ(shadowImage->GetColor(), Engine::Color(0.5f, 0.5f, 0.5f));
}

}  // namespace
