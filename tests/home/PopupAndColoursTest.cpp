/*
 * Checks two small widgets that respond to buttons: a popup that slides and fades, and a row that
 * picks a hand colour. Both are wired inside BuildScene and given one frame to start, then driven
 * through button presses or direct calls. The popup's input flags are read at once and its
 * position and alpha after a time step, while the colour row is read straight after each press.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/media/GeneratedArt.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "frame/entity/SpriteConfig.h"
#include "home/delivery/PopupTile.h"
#include "home/delivery/settings/HandTypeSelector.h"
#include "tests/support/SceneRig.h"

namespace HomeTests {
namespace {

class PopupAndColoursTest : public ::testing::Test, public TestSupport::SceneRig {
protected:
    // Built on the rig's loop, which exists by then because base classes are constructed before
    // members; it is also destroyed before that loop.
    Engine::TweenManager tweens{loop.Loop()};
};

TEST_F(PopupAndColoursTest, ThePopupSlidesUpFromOneHeightBelowAndBackWithoutAShowButton) {
    Korvane::Delivery::PopupTile* tile = nullptr;
    Engine::Button* close = nullptr;
    BuildScene("Popup", [&](Engine::Scene& scene) {
        auto& root = scene.CreateRoot("Popup", Engine::TransformKind::Rect);
        auto& panel = root.CreateChild("Tile", Engine::TransformKind::Rect);
        // Anchored to the bottom centre and 700 high, so an anchored y of -700 puts the tile
        // exactly one height below its shown place at 0.
        panel.GetRectTransform()->AnchorAt({0.5f, 0}, {1000, 700});
        close = &panel.CreateChild("Close", Engine::TransformKind::Rect).AddComponent<Engine::Button>();
        tile = &root.AddComponent<Korvane::Delivery::PopupTile>();
        tile->canvasGroup = &root.AddComponent<Engine::CanvasGroup>();
        tile->tileTransform = panel.GetRectTransform();
        tile->closeButton = close;
    });
    loop.Frames(1);
    auto* group = tile->canvasGroup;
    EXPECT_EQ(tile->tileTransform->AnchoredPosition(), (Engine::Vector2{0, -700})) << "hidden one height below";
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
    EXPECT_FALSE(group->Interactable());
    EXPECT_FALSE(group->BlocksRaycasts());

    // Input opens at once, before the slide has moved; position and alpha are compared only after
    // 0.35 s. Closing works the same way: interaction is off as soon as the button is pressed,
    // while the tile is still on its way down.
    tile->Show();
    EXPECT_TRUE(group->Interactable());
    EXPECT_TRUE(group->BlocksRaycasts());
    loop.Step(0.35);
    EXPECT_EQ(tile->tileTransform->AnchoredPosition(), (Engine::Vector2{0, 0}));
    EXPECT_FLOAT_EQ(group->Alpha(), 1);

    close->Press();
    EXPECT_FALSE(group->Interactable());
    loop.Step(0.35);
    EXPECT_EQ(tile->tileTransform->AnchoredPosition(), (Engine::Vector2{0, -700}));
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
}

TEST_F(PopupAndColoursTest, AColourButtonSelectsItsColourPreviewAndMarker) {
    Korvane::Entity::SpriteConfig sprites;
    // One preview per colour index. The presses below go up to colour 5, so this list must hold at
    // least six entries.
    for (int i = 0; i < Engine::GeneratedArt::HandColours; ++i) {
        sprites.colorPreviewHands.push_back(Engine::GeneratedArt::HandPreview(i));
    }
    Korvane::Delivery::Settings::HandTypeSelector* selector = nullptr;
    BuildScene("Colours", [&](Engine::Scene& scene) {
        auto& root = scene.CreateRoot("Row", Engine::TransformKind::Rect);
        selector = &root.AddComponent<Korvane::Delivery::Settings::HandTypeSelector>();
        selector->spriteConfig = &sprites;
        selector->hand = &root.CreateChild("Hand", Engine::TransformKind::Rect).AddComponent<Engine::Image>();
        selector->highlighter = &root.CreateChild("Marker", Engine::TransformKind::Rect).GetTransform();
        // Buttons stand 150 apart, so the marker's x tells which one it sits on: colour 3 puts it
        // at 450 and colour 5 at 750.
        for (int i = 0; i < 6; ++i) {
            auto& button = root.CreateChild("Colour", Engine::TransformKind::Rect);
            button.GetTransform().SetLocalPosition({float(i) * 150, 0, 0});
            selector->colorButtons.push_back(&button.AddComponent<Engine::Button>());
        }
    });
    loop.Frames(1);
    // The second 0 presses the colour already chosen, which must leave it selected and not clear
    // it. It also leaves 0 as the known value for the locked press below.
    for (int colour : {3, 5, 0, 0}) {
        SCOPED_TRACE(colour);
        selector->colorButtons[size_t(colour)]->Press();
        EXPECT_EQ(selector->SelectedColor(), colour);
        EXPECT_EQ(selector->hand->GetSprite(), sprites.colorPreviewHands[size_t(colour)]);
        EXPECT_EQ(selector->highlighter->LocalPosition().x, float(colour) * 150);
    }
    selector->SetButtonsInteractable(false);
    selector->colorButtons[2]->Press();
    EXPECT_EQ(selector->SelectedColor(), 0) << "locked buttons choose nothing";
}

}  // namespace
}  // namespace HomeTests
