#pragma once
#include <cstdint>

#include "contest/interactor/IShowTension.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Engine {
class CanvasGroup;
}

namespace Korvane::Delivery::Game {

// The heartbeat overlay: a beat fades the overlay in use up to its peak alpha and back to its rest alpha,
// once a period of scaled time.
class Tension final : public Engine::Component, public Interactor::Game::IShowTension {
public:
    static constexpr double FirstBeatSeconds = 3;
    static constexpr double BeatFadeSeconds = 0.3;

    // Editor fields.
    Engine::CanvasGroup* normalTension = nullptr;
    Engine::CanvasGroup* goldenLifeTension = nullptr;

    void ResetCounter() override;
    void SetTensionToLife(int currentLives) override;
    void EnableGoldenLifeMode() override;
    // Re-applies the beat of the current life counter and starts beating.
    void SetAnimation();

    int32_t LifeCounter() const { return lifeCounter; }
    bool Heartbeat() const { return heartbeat; }
    bool GoldMode() const { return goldMode; }
    double TimerMax() const { return timerMax; }
    float TensionAlphaMax() const { return tensionAlphaMax; }
    float TensionAlphaMin() const { return tensionAlphaMin; }
    Engine::CanvasGroup* InUse() const { return tension; }

protected:
    void Awake() override { ResetCounter(); }
    void Update() override;

private:
    void Beat();

    Engine::CanvasGroup* tension = nullptr;
    int32_t lifeCounter = 2;
    bool heartbeat = false;
    double timer = FirstBeatSeconds;
    double timerMax = 0.75;
    float tensionAlphaMax = 0.9f;
    float tensionAlphaMin = 0.2f;
    bool goldMode = false;
    Engine::TweenPtr beat;
};

}  // namespace Korvane::Delivery::Game
