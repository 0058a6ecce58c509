/*
 * Declares the component behind a player's counters and hearts, together with the services it
 * works through. Awake resets the display, Setup connects the extra-life signal, and later updates
 * are judged against the stored counts. Editor fields and collaborators may be null; the part of
 * the display that needs a missing one is skipped.
 */
#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Resolver.h"
#include "engine/scene/Component.h"
#include "engine/scene/Color.h"
#include "engine/scene/Prefab.h"

namespace Engine {
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace Korvane::Entity {
struct AudioGameConfig;
class GameSpriteConfig;
}  // namespace Korvane::Entity

namespace Korvane::Interactor {
class IPlayAudio;
}
namespace Korvane::Interactor::Tracking {
class IReportEvent;
}
namespace Korvane::Interactor::Game {
class IShowTension;
class UseExtraLife;
}  // namespace Korvane::Interactor::Game

namespace Korvane::Delivery {
class UIEmitter;
}

namespace Korvane::Delivery::Game {

// The player's matches, victories and hearts on the battle screen, or the golden-life display once an extra
// life is in use. Two hearts stand for the regular lives beyond the last one: hearts left = lives - 1.
class PlayerStatsDisplayer final : public Engine::Component {
public:
    static constexpr double FlashInSeconds = 0.15;
    static constexpr double FlashOutSeconds = 1;
    // Time from losing a heart until its image changes to the used sprite.
    static constexpr double HeartUsedDelaySeconds = 0.2;
    // Channels run from 0 to 1, so this is an opaque warm yellow.
    static constexpr Engine::Color FlashColor{1, 0.86f, 0, 1};

    // Editor fields.
    std::array<Engine::Image*, 2> hearts{};
    // Instantiated under normalLivesPanel for a loss that leaves 1 or 0 hearts.
    Engine::PrefabPtr lostHeartTemplate;
    // UpdateGameStats turns one of these two panels on and the other off, depending on
    // usedExtraLife.
    Engine::GameObject* extraLivesPanel = nullptr;
    Engine::GameObject* normalLivesPanel = nullptr;
    Engine::Text* matchesCount = nullptr;
    Engine::Text* victoriesCount = nullptr;
    UIEmitter* uiEmitter = nullptr;

    struct Collaborators {
        const Entity::GameSpriteConfig* spriteConfig = nullptr;
        const Entity::AudioGameConfig* audioGameConfig = nullptr;
        Interactor::IPlayAudio* playAudio = nullptr;
        Interactor::Game::UseExtraLife* useExtraLife = nullptr;
        Interactor::Game::IShowTension* showTension = nullptr;
        Interactor::Tracking::IReportEvent* reportEvent = nullptr;
    };
    void Inject(Engine::Resolver& resolve) override;
    void Setup(const Collaborators& found);

    void Reset();
    void ResetLives();
    // Here currentLives includes the last life, so 3 means two full hearts. It is ignored when
    // usedExtraLife is true.
    void UpdateGameStats(int matchesPlayer, int victoriesHad, int currentLives, bool usedExtraLife);
    // Unlike in UpdateGameStats, currentLives is already the number of hearts left, one less than
    // the lives.
    void LostLife(int currentLives);

    int32_t Lives() const { return lives; }
    int32_t Matches() const { return matches; }
    int32_t Victories() const { return victories; }

protected:
    void Awake() override { Reset(); }

private:
    void Flash(Engine::Text* label);

    Collaborators collaborators;
    // Hearts left: 2 at the start, and -1 once UpdateGameStats has been told of 0 lives.
    int32_t lives = 2;
    int32_t matches = 0;
    int32_t victories = 0;
    bool usedGoldenLife = false;
};

}  // namespace Korvane::Delivery::Game
