#pragma once
#include <optional>
#include <vector>

#include "engine/tween/AnimationCurve.h"
#include "frame/entity/AnimationType.h"

namespace Korvane::Entity {

// The timing and easing of every animated part of the app's screens, looked up by type, so the whole app's
// motion is tuned in one place (a data asset bound app-wide).
class AnimationConfig {
public:
    struct AnimationSettings {
        AnimationType type = AnimationType::Standard;
        std::optional<Engine::AnimationCurve> curve;     // easing of the way in; none: the tween's default
        std::optional<Engine::AnimationCurve> curveOut;  // easing of the way out
        float time = 0;   // seconds one part's tween lasts
        float delay = 0;  // stagger: part number i starts i x delay later
    };

    std::vector<AnimationSettings> settings;

    // The first setting of that type. None: logs the warning "Curve setting not detected: " with the type's
    // name and gives an all-zero setting (no curves, time 0, delay 0).
    AnimationSettings GetSettings(AnimationType animationType) const;
    std::optional<Engine::AnimationCurve> GetCurve(AnimationType animationType) const;
    float GetTime(AnimationType animationType) const;

private:
    const AnimationSettings* Find(AnimationType animationType) const;
};

}  // namespace Korvane::Entity
