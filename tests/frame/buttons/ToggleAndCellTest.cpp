/*
 * Checks two tweened widgets: a toggle that slides a handle and fades two images, and a list cell
 * that rises and fades in when it comes into view. Both keep a logical state that changes at once
 * while the visuals catch up over the following steps. The tests therefore assert state right
 * after a call and positions or opacity after stepping the loop. The tween manager has to exist on
 * that loop for the animations to advance.
 */
#include <gtest/gtest.h>

#include "engine/scene/Camera.h"
#include "engine/scene/ObjectBatch.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Screen.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "frame/delivery/buttons/UITweenedToggle.h"
#include "frame/delivery/lists/UICellAppearing.h"
#include "tests/frame/widgets/WidgetScene.h"

using namespace Korvane::Delivery;

namespace {

// The tween manager is built from the scene's loop, so the scene has to be declared first.
struct ToggleAndCellTest : ::testing::Test {
    WidgetTests::WidgetScene scene;
    Engine::TweenManager tweens{scene.loop.Loop()};
    void SetUp() override { Engine::Screen::Reset(); }
};

// Covers a repeated set to the current state, a normal switch and an interrupted pair of toggles,
// in that order on the same toggle.
TEST_F(ToggleAndCellTest, ToggleSwitchesOnlyOnChangeAndTwoQuickTogglesEndWhereTheyBegan) {
    auto& root = scene.Root("Toggle", Engine::TransformKind::Rect);
    UITweenedToggle* toggle;
    Engine::Image *bg, *face;
    Engine::Transform *handle, *off, *on;
    {
        Engine::ObjectBatch batch;
        bg = &root.CreateChild("BgOn").AddComponent<Engine::Image>();
        face = &root.CreateChild("HandleOn").AddComponent<Engine::Image>();
        handle = &root.CreateChild("Handle").GetTransform();
        off = &root.CreateChild("Off").GetTransform();
        on = &root.CreateChild("On").GetTransform();
        off->SetLocalPosition({-30, 0, 0});
        on->SetLocalPosition({30, 0, 0});
        // The handle starts on the off marker and both images start transparent, so the visuals
        // agree with the initial off state and a stray animation would show as a change.
        handle->SetLocalPosition({-30, 0, 0});
        bg->SetAlpha(0);
        face->SetAlpha(0);
        toggle = &root.AddComponent<UITweenedToggle>();
        toggle->bgOn = bg;
        toggle->handleOn = face;
        toggle->handle = handle;
        toggle->offPos = off;
        toggle->onPos = on;
    }
    EXPECT_FALSE(toggle->isOn());
    toggle->SetToggle(false);  // the same state: nothing
    scene.loop.Step(0.2);
    EXPECT_FLOAT_EQ(handle->LocalPosition().x, -30.0f);

    toggle->SetToggle(true);
    EXPECT_TRUE(toggle->isOn()) << "the state changes at once";
    scene.loop.Step(0.1);
    EXPECT_FLOAT_EQ(handle->LocalPosition().x, 30.0f);
    EXPECT_FLOAT_EQ(bg->GetColor().a, 1.0f);
    EXPECT_FLOAT_EQ(face->GetColor().a, 1.0f);
    toggle->SetToggle(true);
    EXPECT_TRUE(toggle->isOn());

    toggle->OnToggle();
    // Stops partway through the switch to off, so the second toggle has to take over running
    // tweens. If the first ones were left to finish, the handle could end at -30 instead of 30.
    scene.loop.Step(0.05);
    toggle->OnToggle();
    scene.loop.Step(0.2);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_FLOAT_EQ(handle->LocalPosition().x, 30.0f);
    EXPECT_FLOAT_EQ(bg->GetColor().a, 1.0f);
}

// The cell's visible state follows three conditions seen here: active, wholly on screen and not
// yet shown since the last reset. Three cells isolate them, and the first then goes through out,
// refused repeat and reset.
TEST_F(ToggleAndCellTest, CellAppearsOnceWhollyOnScreenAndOnlyResetLetsItAppearAgain) {
    auto& cameraObject = scene.Root("Camera");
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    auto& canvas = scene.Root("Cells", Engine::TransformKind::Rect);
    // Anchors, pivot and position at zero put the canvas origin in the corner of the screen, so
    // cell positions can be read as screen coordinates.
    canvas.GetRectTransform()->SetAnchors({0, 0}, {0, 0});
    canvas.GetRectTransform()->SetPivot({0, 0});
    canvas.GetRectTransform()->SetAnchoredPosition({0, 0});
    // The batch lasts for one call, so size, position and group are in place before the cell
    // starts up, and it has started by the time the reference is returned. The opacity of 0 is
    // checked below without a frame.
    auto make = [&](const char* name, Engine::Vector2 at) -> UICellAppearing& {
        Engine::ObjectBatch batch;
        auto& cell = canvas.CreateChild(name);
        cell.GetRectTransform()->SetSize({100, 50});
        cell.GetRectTransform()->SetAnchoredPosition(at);
        cell.AddComponent<Engine::CanvasGroup>();
        return cell.AddComponent<UICellAppearing>();
    };
    auto& inside = make("Inside", {200, 400});
    auto& across = make("Across", {520, 400});  // crosses the right edge of 540
    auto& hidden = make("Hidden", {200, 300});
    // Its position would be on screen, so being inactive is what keeps it from appearing.
    hidden.Object().SetActive(false);
    // The resting height is taken before the first update, because that update drops the cell by
    // 100 at once.
    const float insideY = inside.GetTransform().LocalPosition().y;
    EXPECT_FLOAT_EQ(inside.GetComponent<Engine::CanvasGroup>()->Alpha(), 0.0f);

    for (auto* c : {&inside, &across, &hidden}) c->UpdateAppearance(camera);
    EXPECT_TRUE(inside.VisibleRect());
    EXPECT_FALSE(across.VisibleRect());
    EXPECT_FALSE(hidden.VisibleRect());
    EXPECT_FLOAT_EQ(inside.GetTransform().LocalPosition().y, insideY - 100) << "rises from 100 below";
    scene.loop.Step(0.3);
    EXPECT_FLOAT_EQ(inside.GetTransform().LocalPosition().y, insideY);
    EXPECT_FLOAT_EQ(inside.GetComponent<Engine::CanvasGroup>()->Alpha(), 1.0f);

    inside.AnimateOut();
    scene.loop.Step(0.3);
    EXPECT_FLOAT_EQ(inside.GetTransform().LocalPosition().y, insideY - 100);
    EXPECT_FLOAT_EQ(inside.GetComponent<Engine::CanvasGroup>()->Alpha(), 0.0f);
    // The cell is on screen and transparent again, yet this update must not start a new rise, as
    // it has already appeared once.
    inside.UpdateAppearance(camera);
    scene.loop.Step(0.3);
    EXPECT_FLOAT_EQ(inside.GetComponent<Engine::CanvasGroup>()->Alpha(), 0.0f) << "not again before a reset";

    inside.Reset();
    // The reset puts the cell back at its resting height immediately, so the next rise starts from
    // the right base and not from 100 lower.
    EXPECT_FLOAT_EQ(inside.GetTransform().LocalPosition().y, insideY);
    inside.UpdateAppearance(camera);
    scene.loop.Step(0.3);
    EXPECT_FLOAT_EQ(inside.GetComponent<Engine::CanvasGroup>()->Alpha(), 1.0f);
}

}  // namespace
