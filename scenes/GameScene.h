#pragma once
#include <memory>

#include "engine/scene/Scene.h"

namespace Korvane::Entity {
struct AudioGameConfig;
class GameSpriteConfig;
}  // namespace Korvane::Entity

namespace Korvane::Scenes {

// "Game": the contest scene (lobby, battle and end screens), with its singles and sound and sprite assets.
class GameScene {
public:
    static void Build(Engine::Scene& scene);
    // The contest's pictures, from the app's own drawn art, and its sound clips.
    static std::shared_ptr<Entity::GameSpriteConfig> MakeGameSprites();
    static std::shared_ptr<Entity::AudioGameConfig> MakeGameAudio();
};

}  // namespace Korvane::Scenes
