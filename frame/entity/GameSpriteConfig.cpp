/*
 * Finds sprites by turning an enum value or a hand colour into an array index. Once an array is
 * chosen, the lookup ends in At, the one place that checks the index, so a bad one shows the first
 * entry instead of reading past the end.
 */
#include "frame/entity/GameSpriteConfig.h"

namespace Korvane::Entity {

Engine::SpritePtr GameSpriteConfig::At(const std::vector<Engine::SpritePtr>& sprites, int index) {
    if (sprites.empty()) return nullptr;
    if (index < 0 || static_cast<size_t>(index) >= sprites.size()) return sprites[0];
    return sprites[static_cast<size_t>(index)];
}

Engine::SpritePtr GameSpriteConfig::GetHand(Gameplay::MoveType hand, int handColor) const {
    for (const auto& entry : allHands) {
        // The first match ends the search, even when its sprite list is empty and At gives none.
        if (entry.truskHand == hand) return At(entry.sprites, handColor);
    }
    return nullptr;
}

Engine::SpritePtr GameSpriteConfig::NormalIcon(Game::TruskHand hand) const {
    return At(normalIcons, static_cast<int>(hand));
}

Engine::SpritePtr GameSpriteConfig::DisabledIcon(Game::TruskHand hand) const {
    return At(disabledIcons, static_cast<int>(hand));
}

Engine::SpritePtr GameSpriteConfig::SelectedIcon(Game::TruskHand hand) const {
    return At(selectedIcons, static_cast<int>(hand));
}

Engine::SpritePtr GameSpriteConfig::GetIconByHandAndIndex(Gameplay::MoveType moveType, int i) const {
    // Any position other than 0 or 1, a negative one included, uses the third set.
    const auto& icons = i == 0 ? histFirst : i == 1 ? histSecond : histThird;
    return At(icons, static_cast<int>(moveType));
}

}  // namespace Korvane::Entity
