#include "frame/delivery/views/CurveSetter.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "frame/delivery/views/IAuthoredTween.h"

namespace Korvane::Delivery::Views {

void CurveSetter::SetAnimation(const Entity::AnimationConfig& config) {
    auto* tween = GetComponent<IAuthoredTween>();
    if (tween == nullptr) {
        Engine::Log::Error("[CurveSetter] No tween component on " + Object().Name());
        return;
    }
    tween->SetDuration(config.GetTime(animationType));
    tween->SetEaseCurve(config.GetCurve(animationType));
}

}  // namespace Korvane::Delivery::Views
