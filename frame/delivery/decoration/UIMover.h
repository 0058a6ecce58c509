#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"
#include "frame/delivery/views/IFlickering.h"

namespace Engine {
class CanvasGroup;
}

namespace Korvane::Delivery {

// A decoration that wanders round its start position and, with a minimum opacity below 1, flickers between
// that opacity and 1. Animated screens and flicker groups start and stop it.
class UIMover : public Engine::Component, public Views::IFlickering {
public:
    bool AutoPlay = false;
    bool playing = false;
    bool setPos = false;
    float minAlpha = 1;  // 1: no flicker
    float alphaSpeed = 1;
    Engine::Vector2 maxDeviation{10, 10};
    float speed = 0.02f;  // units a second
    float targetAlpha = 1;
    Engine::Vector3 targetPosition{};
    Engine::Vector3 startPosition{};

    void Play() override;
    void Stop() override;
    // A new target within maxDeviation of the start position (never of the current one).
    virtual void RollPos();
    void RollAlpha();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    // The opacity flicker of one frame.
    void Flicker(float deltaTime);
    static float RandomRange(float min, float max);

    Engine::CanvasGroup* group = nullptr;
};

}  // namespace Korvane::Delivery
