#pragma once
#include "engine/core/Resolver.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector3.h"
#include "engine/tween/Tween.h"
#include "frame/entity/MoveType.h"

namespace Engine {
class GameObject;
class Image;
class Transform;
}  // namespace Engine

namespace Korvane::Entity {
class GameSpriteConfig;
}

namespace Korvane::Delivery::Game {

// One drawn hand of the battle, the player's or the opponent's: the closed hand before the reveal, the played
// move after it, its slides between the waiting place, the centre and off screen, and its idle sway (on the
// hand's parent).
class HandAnimator final : public Engine::Component {
public:
    static constexpr double StartSeconds = 0.3;
    static constexpr double CenterSeconds = 0.3;
    static constexpr double OutSeconds = 0.5;
    static constexpr double SwaySeconds = 2;
    static constexpr float SwayDistance = 20;
    static constexpr double SwayBackSeconds = 0.2;

    // Editor fields.
    Engine::Vector3 localPosStart;
    Engine::Vector3 localPosEnd;
    Engine::Vector3 localPosOutOfScreen;
    Engine::GameObject* prepHandObject = nullptr;
    Engine::GameObject* normalHandObject = nullptr;
    Engine::Image* prepHand = nullptr;
    Engine::Image* normalHand = nullptr;

    void Inject(Engine::Resolver& resolve) override;
    void Setup(const Entity::GameSpriteConfig& sprites) { spriteConfig = &sprites; }

    void SetPreGameState(int handColor);
    void SetGameState(int handColor, Entity::Gameplay::MoveType newHand);
    void ChangeHand(Entity::Gameplay::MoveType newHand, int handColor);
    void GoToStart(int handColor);
    void GoToCenter();
    void ResetOutOfScreen();
    void StopMove();
    void StartSlide();
    void Slide();
    void EndSlide();

    bool Animating() const { return animating; }
    float DefX() const { return defX; }

protected:
    void Awake() override;

private:
    void MoveTo(Engine::Vector3 target, double seconds);

    Engine::Transform* slide = nullptr;
    Engine::TweenPtr slideTween;
    Engine::TweenPtr move;
    bool animating = false;
    float defX = 0;
    const Entity::GameSpriteConfig* spriteConfig = nullptr;
};

}  // namespace Korvane::Delivery::Game
