#pragma once
#include <vector>

#include "engine/media/Sprite.h"
#include "frame/entity/MoveType.h"
#include "frame/entity/TruskHand.h"
#include "frame/entity/TruskHandSprite.h"

namespace Korvane::Entity {

// The pictures of the contest scene: hands by move and hand colour, the choice-button icons, hearts and the
// move-history icons. Indexes that come from the server (hand colour, move) are checked: one outside an array
// gives its first entry, an empty array gives no sprite.
class GameSpriteConfig {
public:
    std::vector<TruskHandSprite> allHands;
    std::vector<Engine::SpritePtr> normalIcons;    // by TruskHand
    std::vector<Engine::SpritePtr> disabledIcons;  // by TruskHand
    std::vector<Engine::SpritePtr> selectedIcons;  // by TruskHand
    Engine::SpritePtr redHeartUsed;
    Engine::SpritePtr redHeartFull;
    std::vector<Engine::SpritePtr> histFirst;   // by MoveType, Na first
    std::vector<Engine::SpritePtr> histSecond;  // by MoveType
    std::vector<Engine::SpritePtr> histThird;   // by MoveType, also every later position

    // The hand colour's sprite of the first entry of that move; none when no entry has that move.
    Engine::SpritePtr GetHand(Gameplay::MoveType hand, int handColor) const;
    Engine::SpritePtr NormalIcon(Game::TruskHand hand) const;
    Engine::SpritePtr DisabledIcon(Game::TruskHand hand) const;
    Engine::SpritePtr SelectedIcon(Game::TruskHand hand) const;
    // The icon of a move at position i of the history: first, second, third and later.
    Engine::SpritePtr GetIconByHandAndIndex(Gameplay::MoveType moveType, int i) const;

    // Entry `index`, entry 0 when the index lies outside, none when the array is empty.
    static Engine::SpritePtr At(const std::vector<Engine::SpritePtr>& sprites, int index);
};

}  // namespace Korvane::Entity
