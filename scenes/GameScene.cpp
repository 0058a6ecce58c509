#include "scenes/GameScene.h"

#include <memory>

#include "engine/media/GeneratedArt.h"
#include "frame/entity/AudioGameConfig.h"
#include "frame/entity/GameSpriteConfig.h"

namespace Korvane::Scenes {

std::shared_ptr<Entity::GameSpriteConfig> GameScene::MakeGameSprites() {
    using Engine::GeneratedArt;
    using Engine::HandShape;
    using Engine::IconState;
    auto config = std::make_shared<Entity::GameSpriteConfig>();
    const std::pair<Entity::Gameplay::MoveType, HandShape> moves[] = {
        {Entity::Gameplay::MoveType::Rock, HandShape::Rock},
        {Entity::Gameplay::MoveType::Paper, HandShape::Paper},
        {Entity::Gameplay::MoveType::Scissors, HandShape::Scissors},
    };
    for (auto [move, shape] : moves) {
        Entity::TruskHandSprite hand;
        hand.truskHand = move;
        for (int colour = 0; colour < GeneratedArt::HandColours; ++colour) {
            hand.sprites.push_back(GeneratedArt::Hand(shape, colour));
        }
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
    for (HandShape shape : history) {
        config->histFirst.push_back(GeneratedArt::HistoryIcon(0, shape));
        config->histSecond.push_back(GeneratedArt::HistoryIcon(1, shape));
        config->histThird.push_back(GeneratedArt::HistoryIcon(2, shape));
    }
    return config;
}

std::shared_ptr<Entity::AudioGameConfig> GameScene::MakeGameAudio() {
    return std::make_shared<Entity::AudioGameConfig>(Entity::AudioGameConfig::Default());
}

void GameScene::Build(Engine::Scene& /*scene*/) {
    // The contest's screens, its tension overlay and status bar join here.
}

}  // namespace Korvane::Scenes
