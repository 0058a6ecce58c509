/*
 * Steers the object by a heading blended from the old direction to the new one. RollPos starts a
 * blend from tempDir, the heading in use, and resets currentTime; Update advances that clock,
 * mixes the heading and takes the step.
 */
#include "frame/delivery/decoration/UISmoothMover.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "frame/delivery/WidgetClock.h"

namespace Korvane::Delivery {

void UISmoothMover::Awake() {
    // The base Awake would call this class's Play before the directions below are set, so the flag
    // is held back until they are.
    const bool autoPlay = AutoPlay;
    AutoPlay = false;
    UIMover::Awake();
    currentTime = maxTime;
    startDir = tempDir = targetDir = {0, 0, 1};  // the object's forward direction
    if (autoPlay) Play();
}

void UISmoothMover::Play() {
    AutoPlay = false;
    Object().SetActive(true);
    playing = true;
    ResetPosition();
    RollPos();
}

void UISmoothMover::ResetPosition() {
    if (!(startPosition == Engine::Vector3::Zero())) GetTransform().SetLocalPosition(startPosition);
}

void UISmoothMover::RollPos() {
    UIMover::RollPos();
    startDir = tempDir;
    targetDir = (targetPosition - GetTransform().LocalPosition()).Normalized();
    currentTime = 0;
    maxTime = timeBetweenMoves + RandomRange(0, timeBetweenDeviation);
}

void UISmoothMover::Update() {
    if (!playing || !Object().ActiveInHierarchy()) return;
    const float dt = float(WidgetClock::DeltaTime());
    Flicker(dt);
    auto& t = GetTransform();
    if (Engine::Vector3::Distance(t.LocalPosition(), targetPosition) < 2.0f || currentTime >= maxTime) RollPos();
    currentTime += dt;
    // With changeDirectionTime 0.9 and the linear curve, k is 0.5 after 0.45 s; a time of 0 reads
    // the curve at 1.
    const float k = std::clamp(smoothCurve.Evaluate(changeDirectionTime > 0 ? currentTime / changeDirectionTime : 1),
                               0.0f, 1.0f);
    tempDir = startDir + (targetDir - startDir) * k;
    // Along the object's own axes: the step turned by the object's rotation.
    const Engine::Vector3 step = tempDir * (speed * dt);
    const float radians = t.LocalRotation() * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // At 90 degrees c is 0 and s is 1, so a step of (3, 0) becomes (0, 3).
    t.SetLocalPosition(t.LocalPosition() + Engine::Vector3(step.x * c - step.y * s, step.x * s + step.y * c, step.z));
}

}  // namespace Korvane::Delivery
