#pragma once
#include "engine/tween/AnimationCurve.h"
#include "frame/delivery/decoration/UIMover.h"

namespace Korvane::Delivery {

// A wandering decoration that turns smoothly towards each new target and draws a new one every
// timeBetweenMoves (plus up to timeBetweenDeviation) seconds, whether or not it got there.
class UISmoothMover final : public UIMover {
public:
    Engine::AnimationCurve smoothCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    float changeDirectionTime = 0.9f;
    float timeBetweenMoves = 1.5f;
    float timeBetweenDeviation = 0;
    float currentTime = 0;
    float maxTime = 0;
    Engine::Vector3 startDir{0, 0, 1};
    Engine::Vector3 tempDir{0, 0, 1};
    Engine::Vector3 targetDir{0, 0, 1};

    void Play() override;
    void RollPos() override;
    void ResetPosition();

protected:
    void Awake() override;
    void OnEnable() override { ResetPosition(); }
    void Update() override;
};

}  // namespace Korvane::Delivery
