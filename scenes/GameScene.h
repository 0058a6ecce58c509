#pragma once
#include <memory>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace Korvane::Entity {
struct AudioGameConfig;
class GameSpriteConfig;
}  // namespace Korvane::Entity

namespace Korvane::Delivery::Game {
class StatusBar;
class Tension;
}  // namespace Korvane::Delivery::Game

namespace Korvane::Scenes {

// "Game": the contest scene (lobby, battle and end screens), with its singles and sound and sprite assets.
class GameScene {
public:
    // The scene objects the scene's installer binds.
    struct Views {
        Delivery::Game::StatusBar* statusBar = nullptr;
        Delivery::Game::Tension* tension = nullptr;
    };
    static Views Build(Engine::Scene& scene);
    // The battle screen's status bar, part of its layout (shown only with it), transparent until shown.
    static Delivery::Game::StatusBar& BuildStatusBar(Engine::GameObject& parent);
    // The heartbeat overlay over every screen of the scene, under the status bar.
    static Delivery::Game::Tension& BuildTension(Engine::Scene& scene);
    static constexpr float TensionDepth = 35;
    // The contest's pictures, from the app's own drawn art, and its sound clips.
    static std::shared_ptr<Entity::GameSpriteConfig> MakeGameSprites();
    static std::shared_ptr<Entity::AudioGameConfig> MakeGameAudio();
};

}  // namespace Korvane::Scenes
