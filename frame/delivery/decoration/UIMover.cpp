/*
 * Moves an object towards random points round its start position and can flicker its opacity on
 * the way. Awake records the start that the rolls measure from; Update then runs the flicker,
 * rolls a new target when the present one is near, and takes one step. Stop also deactivates the
 * object, and Play activates it again.
 */
#include "frame/delivery/decoration/UIMover.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "frame/delivery/WidgetClock.h"

namespace Korvane::Delivery {

float UIMover::RandomRange(float min, float max) {
    static std::mt19937 generator(std::random_device{}());
    // An empty or reversed range gives min, as the distribution needs min <= max.
    if (!(max > min)) return min;
    return std::uniform_real_distribution<float>(min, max)(generator);
}

void UIMover::Awake() {
    group = GetComponent<Engine::CanvasGroup>();
    startPosition = GetTransform().LocalPosition();
    targetPosition = startPosition;
    setPos = true;
    targetAlpha = group ? group->Alpha() : 1.0f;
    if (AutoPlay) Play();
}

void UIMover::OnEnable() {
    // Before Awake has stored the start position there is no place to return to.
    if (setPos) GetTransform().SetLocalPosition(startPosition);
}

void UIMover::Play() {
    AutoPlay = false;
    Object().SetActive(true);
    playing = true;
    GetTransform().SetLocalPosition(startPosition);
    RollPos();
}

void UIMover::Stop() {
    playing = false;
    Object().SetActive(false);
}

void UIMover::RollPos() {
    targetPosition = {startPosition.x + RandomRange(-maxDeviation.x, maxDeviation.x),
                      startPosition.y + RandomRange(-maxDeviation.y, maxDeviation.y), startPosition.z};
}

void UIMover::RollAlpha() { targetAlpha = RandomRange(minAlpha, 1.0f); }

void UIMover::Flicker(float deltaTime) {
    if (minAlpha == 1.0f || group == nullptr) return;
    float alpha = group->Alpha();
    // A new target once the opacity has come down to the current one, and at every frame while it lies below
    // it: the opacity sinks smoothly to each target and flickers back up by fits, between minAlpha and 1.
    if (alpha - targetAlpha <= 0.01f) RollAlpha();
    // The factor is capped at 1, so a long frame lands on the target and not past it; from 1.0
    // towards 0.4, a factor of 0.5 gives 0.7.
    group->SetAlpha(alpha + (targetAlpha - alpha) * std::min(1.0f, deltaTime * alphaSpeed));
}

void UIMover::Update() {
    if (!playing || !Object().ActiveInHierarchy()) return;
    const float dt = float(WidgetClock::DeltaTime());
    Flicker(dt);
    auto& t = GetTransform();
    auto position = t.LocalPosition();
    if (Engine::Vector3::Distance(position, targetPosition) < 2.0f) RollPos();
    auto toTarget = targetPosition - position;
    const float distance = toTarget.Length();
    const float step = dt * speed;
    // A step that covers the distance lands on the target; with 10 units left and a step of 4, the
    // object moves 0.4 of the way.
    t.SetLocalPosition(distance <= step ? targetPosition : position + toTarget * (step / distance));
}

}  // namespace Korvane::Delivery
