/*
 * Checks how buttons shift and recolour their children while a finger holds them down. Two
 * components are covered: one lowers the active rectangles below the button, the other also sinks
 * a face image into its shadow. Simulated fingers press, slide and release over a small tree of
 * children, and the local heights are read straight after each step, since the effects are
 * immediate and no frame is stepped. The recurring rule is that a release undoes what its own
 * press did, even if children changed in between.
 */
#include <gtest/gtest.h>

#include "engine/scene/ObjectBatch.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerSimulator.h"
#include "frame/delivery/buttons/DownChildrensOnButtonPressed.h"
#include "frame/delivery/buttons/SimulateButtonSpriteSwap.h"
#include "tests/frame/widgets/WidgetScene.h"

using namespace Korvane::Delivery;

namespace {

const Engine::Vector2 OnButton{270, 480};
// Same column as the button but far below it, outside its 100 unit height, so a press here misses.
const Engine::Vector2 Elsewhere{270, 100};

// The children cover the cases that matter for a press: two direct ones, one nested under the icon
// and one inactive.
struct PressEffectTest : ::testing::Test {
    WidgetTests::WidgetScene scene;
    Engine::GameObject* button = nullptr;
    Engine::RectTransform* label = nullptr;
    Engine::RectTransform* icon = nullptr;
    Engine::RectTransform* iconDot = nullptr;
    Engine::RectTransform* badge = nullptr;  // hidden at first

    void SetUp() override {
        Engine::Screen::Reset();
        Engine::ObjectBatch batch;
        auto& canvas = scene.Root("Canvas", Engine::TransformKind::Rect);
        canvas.AddComponent<Engine::Canvas>();
        canvas.AddComponent<Engine::GraphicRaycaster>();
        button = &canvas.CreateChild("Button");
        button->GetRectTransform()->SetSize({200, 100});
        button->AddComponent<Engine::Image>();
        label = button->CreateChild("Label").GetRectTransform();
        icon = button->CreateChild("Icon").GetRectTransform();
        // Nested on purpose. Each rectangle moves 15 in its own space, so the dot also inherits
        // its parent's shift and ends up 30 lower in the button's space.
        iconDot = icon->Object().CreateChild("Dot").GetRectTransform();
        badge = button->CreateChild("Badge").GetRectTransform();
        for (auto* r : {label, icon, iconDot, badge}) r->SetSize({10, 10});
        badge->Object().SetActive(false);
    }
    // Local heights in the order label, icon, dot, badge, which the expected vectors have to
    // follow. It reads through the label, so it cannot be used once a test has destroyed that
    // object.
    std::vector<float> Ys() const {
        return {label->LocalPosition().y, icon->LocalPosition().y, iconDot->LocalPosition().y,
                badge->LocalPosition().y};
    }
};

// Walks one component through successive touches, so each step depends on the state the previous
// one left. The flag wasStartOnThisButton survives sliding off the button and is cleared by a
// release over it, but not by a release elsewhere.
TEST_F(PressEffectTest, PressStateMachine) {
    auto* effect = &button->AddComponent<DownChildrensOnButtonPressed>();
    Engine::PointerSimulator finger(scene.events, 0);
    Engine::PointerSimulator second(scene.events, 1);
    const std::vector<float> up{0, 0, 0, 0};
    const std::vector<float> down{-15, -15, -15, 0};  // every active rectangle under the button, in its own space

    finger.Press(OnButton);
    EXPECT_EQ(Ys(), down);
    finger.Release();
    EXPECT_EQ(Ys(), up);
    EXPECT_FALSE(effect->wasStartOnThisButton);

    // A second finger on the screen: the press is ignored.
    second.Press(Elsewhere);
    finger.Press(OnButton);
    EXPECT_EQ(Ys(), up);
    finger.Release();
    // Both fingers have to be up before the next part, or its press would be ignored as well.
    second.Release();

    // Off the button and back while held; released outside it stays up.
    finger.Press(OnButton);
    finger.MoveTo(Elsewhere);
    EXPECT_EQ(Ys(), up);
    EXPECT_TRUE(effect->wasStartOnThisButton);
    finger.MoveTo(OnButton);
    EXPECT_EQ(Ys(), down);
    finger.MoveTo(Elsewhere);
    finger.Release();
    EXPECT_EQ(Ys(), up);
    EXPECT_TRUE(effect->wasStartOnThisButton) << "the touch ended away from the button";

    // So a later touch that starts elsewhere and slides on with the finger held presses it.
    finger.Press(Elsewhere);
    finger.MoveTo(OnButton);
    EXPECT_EQ(Ys(), down);
    finger.Release();
    EXPECT_EQ(Ys(), up);
}

// The release has to work from what was moved at press time and not from what is active now.
// Otherwise the badge would be raised to 15 without having been lowered, and the icon would stay
// at -15.
TEST_F(PressEffectTest, ReleaseMovesBackExactlyWhatThePressMoved) {
    button->AddComponent<DownChildrensOnButtonPressed>();
    Engine::PointerSimulator finger(scene.events, 0);
    finger.Press(OnButton);
    badge->Object().SetActive(true);  // shown while pressed: was never moved down
    icon->Object().SetActive(false);  // hidden while pressed: was moved down
    finger.Release();
    icon->Object().SetActive(true);
    EXPECT_EQ(Ys(), (std::vector<float>{0, 0, 0, 0}));

    finger.Press(OnButton);
    auto& added = button->CreateChild("Added");  // appears during the press
    // The release then meets a child that no longer exists and has to skip it while still
    // restoring the others. The heights are read one by one below because the label is gone.
    label->Object().Destroy();                   // goes during the press
    finger.Release();
    EXPECT_FLOAT_EQ(added.GetRectTransform()->LocalPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(icon->LocalPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(badge->LocalPosition().y, 0.0f);
}

// The depths differ: the face drops 7 and the shadow stays at 0, while the label drops the full
// 15. The face takes on the shadow's resting colour and the shadow turns darker still.
TEST_F(PressEffectTest, SpriteSwapSinksTheFaceIntoItsShadowAndTheContentFurther) {
    Engine::RectTransform *face, *shadow;
    Engine::Image *faceImage, *shadowImage;
    SimulateButtonSpriteSwap* swap;
    {
        Engine::ObjectBatch batch;
        shadow = button->CreateChild("Shadow").GetRectTransform();
        shadowImage = &shadow->Object().AddComponent<Engine::Image>();
        face = button->CreateChild("Face").GetRectTransform();
        faceImage = &face->Object().AddComponent<Engine::Image>();
        swap = &button->AddComponent<SimulateButtonSpriteSwap>();
        swap->normalTransform = face;
        swap->pressedTransfrom = shadow;
        swap->normalColor = Engine::Color(1, 1, 1);
        swap->pressedColor = Engine::Color(0.5f, 0.5f, 0.5f);
        swap->pressedShadowColor = Engine::Color(0.2f, 0.2f, 0.2f);
    }
    Engine::PointerSimulator finger(scene.events, 0);
    finger.Press(OnButton);
    EXPECT_FLOAT_EQ(face->LocalPosition().y, -7.0f);
    EXPECT_FLOAT_EQ(shadow->LocalPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(label->LocalPosition().y, -15.0f);
    EXPECT_EQ(faceImage->GetColor(), swap->pressedColor);
    EXPECT_EQ(shadowImage->GetColor(), swap->pressedShadowColor);
    finger.Release();
    EXPECT_FLOAT_EQ(face->LocalPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(label->LocalPosition().y, 0.0f);
    EXPECT_EQ(faceImage->GetColor(), swap->normalColor);
    // At rest the shadow wears pressedColor, the same colour the face takes when pressed, so one
    // field serves both images.
    EXPECT_EQ(shadowImage->GetColor(), swap->pressedColor);
}

}  // namespace
