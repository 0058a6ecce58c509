/*
 * Looks up the time and curve for its animation type and hands both to the tween component beside
 * it. It acts only when called, so changing the type afterwards needs another SetAnimation.
 */
#include "frame/delivery/views/CurveSetter.h"

#include "engine/core/TaggedLog.h"
#include "engine/scene/GameObject.h"
#include "frame/delivery/views/IAuthoredTween.h"

namespace Korvane::Delivery::Views {

namespace {
constexpr Engine::TaggedLog ClassLog{"CurveSetter"};
}  // namespace

void CurveSetter::SetAnimation(const Entity::AnimationConfig& config) {
    auto* tween = GetComponent<IAuthoredTween>();
    if (tween == nullptr) {
        ClassLog.Error("No tween component on " + Object().Name());
        return;
    }
    tween->SetDuration(config.GetTime(animationType));
    tween->SetEaseCurve(config.GetCurve(animationType));
}

}  // namespace Korvane::Delivery::Views
