/*
 * Assembles the contest scene and makes the sprite and audio configurations for it. Build creates
 * the tension overlays, then the lobby, battle and end screens, and last the storyboard that
 * starts on the lobby. It returns the two pieces shared beyond a single builder, the tension and
 * the status bar. The status bar is created inside the battle screen through BuildStatusBar and
 * then found again by a search.
 */
#include "scenes/GameScene.h"

#include <memory>

#include "contest/delivery/GameMatchView.h"
#include "contest/delivery/StatusBar.h"
#include "contest/delivery/Tension.h"
#include "engine/media/GeneratedArt.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/entity/AudioGameConfig.h"
#include "frame/delivery/views/UIStoryboard.h"
#include "frame/entity/GameSpriteConfig.h"
#include "contest/delivery/GameLobbyView.h"
#include "scenes/GameEndScreens.h"
#include "scenes/GameLobbyScreen.h"
#include "scenes/GameMatchScreen.h"
#include "scenes/SceneLayout.h"

namespace Korvane::Scenes {

// Position is the only key in the icon lists, so their order is part of the contract with whoever
// reads them. The entries of allHands also carry their move in truskHand.
std::shared_ptr<Entity::GameSpriteConfig> GameScene::MakeGameSprites() {
    using Engine::GeneratedArt;
    using Engine::HandShape;
    using Engine::IconState;
    auto config = std::make_shared<Entity::GameSpriteConfig>();
    // Before the reveal a hand is a closed fist in its owner's colour.
    const std::pair<Entity::Gameplay::MoveType, HandShape> moves[] = {
        {Entity::Gameplay::MoveType::Na, HandShape::Rock},
        {Entity::Gameplay::MoveType::Rock, HandShape::Rock},
        {Entity::Gameplay::MoveType::Paper, HandShape::Paper},
        {Entity::Gameplay::MoveType::Scissors, HandShape::Scissors},
    };
    for (auto [move, shape] : moves) {
        Entity::TruskHandSprite hand;
        hand.truskHand = move;
        // Sprites are appended in colour order, so sprites[c] is the hand in colour c. Na and Rock
        // end up with the same pictures under different moves.
        for (int colour = 0; colour < GeneratedArt::HandColours; ++colour) {
            hand.sprites.push_back(GeneratedArt::Hand(shape, colour));
        }
        // The hand is moved from here and declared afresh on the next pass, so sprites from one
        // move cannot leak into the next.
        config->allHands.push_back(std::move(hand));
    }
    // Choice icons by TruskHand: rock, paper, scissors, no choice.
    const HandShape choices[] = {HandShape::Rock, HandShape::Paper, HandShape::Scissors, HandShape::None};
    for (HandShape shape : choices) {
        config->normalIcons.push_back(GeneratedArt::ChoiceIcon(IconState::Normal, shape));
        config->disabledIcons.push_back(GeneratedArt::ChoiceIcon(IconState::Disabled, shape));
        config->selectedIcons.push_back(GeneratedArt::ChoiceIcon(IconState::Selected, shape));
    }
    config->redHeartFull = GeneratedArt::Heart(true);
    config->redHeartUsed = GeneratedArt::Heart(false);
    // History icons by MoveType: none first.
    const HandShape history[] = {HandShape::None, HandShape::Rock, HandShape::Paper, HandShape::Scissors};
    // These lists are offset from the choice icons above: index 1 is rock here but paper there,
    // because this order starts with no move and that one ends with it.
    for (HandShape shape : history) {
        config->histFirst.push_back(GeneratedArt::HistoryIcon(0, shape));
        config->histSecond.push_back(GeneratedArt::HistoryIcon(1, shape));
        config->histThird.push_back(GeneratedArt::HistoryIcon(2, shape));
    }
    return config;
}

// Each call makes a separate configuration object from the defaults.
std::shared_ptr<Entity::AudioGameConfig> GameScene::MakeGameAudio() {
    return std::make_shared<Entity::AudioGameConfig>(Entity::AudioGameConfig::Default());
}

// Builds the bar hidden and unable to block taps, then gives the StatusBar component its text, its
// own rectangle and the progress indicator.
Delivery::Game::StatusBar& GameScene::BuildStatusBar(Engine::GameObject& parent) {
    using L = SceneLayout;
    Engine::GameObject& object = L::Place(parent, "StatusBar", {0.5f, 1}, Delivery::Game::StatusBar::NormalSize,
                                          {0, -260});
    auto& group = object.AddComponent<Engine::CanvasGroup>();
    group.SetAlpha(0);
    group.SetBlocksRaycasts(false);
    L::AddImage(object, Engine::GeneratedArt::Panel(Engine::PanelStyle::PanelDark)).SetRaycastTarget(false);
    Engine::GameObject& label = L::Fill(object, "Text", 24);
    // Replaces the even margin of 24 from Fill with margins of 24, 40, 24 and 16, so it has to
    // come after that call.
    label.GetRectTransform()->Stretch(24, 40, 24, 16);
    auto& text = L::AddText(label, "", L::BodySize, L::Paper, true);
    // The progress indicator: a short bar along the bottom edge while an opponent is being found.
    Engine::GameObject& indicator = L::Place(object, "BouncyBar", {0.5f, 0}, {300, 14}, {0, 22});
    L::AddImage(indicator, Engine::GeneratedArt::Panel(Engine::PanelStyle::ButtonPrimary)).SetRaycastTarget(false);
    indicator.SetActive(false);
    auto& bar = object.AddComponent<Delivery::Game::StatusBar>();
    bar.text = &text;
    bar.rectTransform = object.GetRectTransform();
    bar.bouncyBarInProgressIndicator = &indicator;
    return bar;
}

Delivery::Game::Tension& GameScene::BuildTension(Engine::Scene& scene) {
    using L = SceneLayout;
    Engine::GameObject& root = scene.CreateRoot("Tension");
    // The overlays have their own root, camera and canvas, so they do not depend on which of the
    // contest's views is showing.
    root.AddComponent<Engine::Camera>().SetDepth(TensionDepth);
    Engine::GameObject& canvasObject = root.CreateChild("UICanvas", Engine::TransformKind::Rect);
    canvasObject.AddComponent<Engine::Canvas>();
    auto& scaler = canvasObject.AddComponent<Engine::CanvasScaler>();
    scaler.SetMode(Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({1080, 1920});
    // A match of 0 scales by width alone, so the canvas is 1080 units wide on any screen. On one
    // of 540 by 1200 pixels the scale is 0.5 and the canvas is 1080 by 2400.
    scaler.SetMatchWidthOrHeight(0);
    // Two full-screen glows: red for the last hearts, gold for a redeemed extra life; never in a tap's way.
    auto overlay = [&](const char* name, Engine::Color colour) -> Engine::CanvasGroup& {
        Engine::GameObject& object = L::Fill(canvasObject, name);
        auto& group = object.AddComponent<Engine::CanvasGroup>();
        group.SetAlpha(0);
        group.SetBlocksRaycasts(false);
        group.SetInteractable(false);
        L::AddImage(object, nullptr, colour).SetRaycastTarget(false);
        return group;
    };
    auto& tension = root.AddComponent<Delivery::Game::Tension>();
    // The colour's own alpha multiplies with the group's, so even at group alpha 1 the red glow is
    // no stronger than 0.55 and the gold one below no stronger than 0.45.
    tension.normalTension = &overlay("NormalTension", Engine::Color(0.85f, 0.05f, 0.12f, 0.55f));
    tension.goldenLifeTension = &overlay("GoldenLifeTension", Engine::Color(1.0f, 0.8f, 0.1f, 0.45f));
    return tension;
}

GameScene::Views GameScene::Build(Engine::Scene& scene) {
    Views views;
    views.tension = &BuildTension(scene);
    // The contest's screens; the first one built here is where the storyboard starts.
    Delivery::Views::UIView* first = GameLobbyScreen::Build(scene).view;
    Delivery::Game::GameMatchView& match = GameMatchScreen::Build(scene);
    // The battle builder returns only its view, so the bar is looked up beneath it. Passing true
    // includes inactive objects, so the bar is found even if the screen is switched off at this
    // point.
    views.statusBar = match.Object().GetComponentInChildren<Delivery::Game::StatusBar>(true);
    GameEndScreens::Build(scene);

    auto& storyboard = scene.CreateRoot("Storyboard").AddComponent<Delivery::Views::UIStoryboard>();
    storyboard.initialView = first;
    // The lobby's path constant holds the same text, "scenes/Game". The segues name their targets
    // by this path too, so the constants have to stay equal.
    storyboard.initialSceneView = {GameMatchScreen::ScenePath};
    storyboard.storyboardConfiguration = SceneLayout::StoryboardConfiguration();
    return views;
}

}  // namespace Korvane::Scenes
