#pragma once
#include <deque>
#include <vector>

#include "engine/core/Resolver.h"
#include "engine/media/Sprite.h"
#include "engine/scene/Component.h"
#include "frame/entity/MoveType.h"

namespace Engine {
class Image;
}

namespace Korvane::Entity {
class GameSpriteConfig;
}

namespace Korvane::Delivery::Game {

// The last three moves of one player as icons, the first move of the list in the first slot.
class HistoryDisplayer final : public Engine::Component {
public:
    static constexpr int Slots = 3;

    // Editor fields.
    std::vector<Engine::Image*> moveImages;  // at least three
    bool animate = false;
    float animationTime = 0.15f;

    void Inject(Engine::Resolver& resolve) override;
    void Setup(const Entity::GameSpriteConfig& sprites) { spriteConfig = &sprites; }

    void UpdateHistory(const std::vector<Entity::Gameplay::MoveType>& history);
    void Show(Engine::Image* image, Engine::SpritePtr icon);
    // Moves kept across a rejoin (newest first), shown newest first, at most three kept.
    void RecoverMoveHistory(const std::vector<Entity::Gameplay::MoveType>& cachedMoves);
    void StoreAndDisplayLocalHistory(Entity::Gameplay::MoveType move);

    bool HasMovesToRecover = false;

private:
    const Entity::GameSpriteConfig* spriteConfig = nullptr;
    std::deque<Entity::Gameplay::MoveType> localHistory;
};

}  // namespace Korvane::Delivery::Game
