#pragma once
#include <optional>

#include "engine/tween/AnimationCurve.h"

namespace Korvane::Delivery::Views {

// A tween authored on a scene object (its target, values and loops set by the scene data) whose duration and
// ease the animation settings may replace before it plays.
class IAuthoredTween {
public:
    virtual ~IAuthoredTween() = default;
    virtual void SetDuration(float seconds) = 0;
    virtual void SetEaseCurve(const std::optional<Engine::AnimationCurve>& curve) = 0;
};

}  // namespace Korvane::Delivery::Views
