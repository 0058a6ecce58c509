#pragma once

namespace Engine {

// Easing functions: how a tween's progress (0..1 of its time) maps to the progress of its value.
// In* start slowly, Out* end slowly, InOut* both. Back overshoots by `overshoot` (1.70158 by default),
// Elastic swings with `amplitude` (at least 1) and `period` (0.3 of the duration by default).
enum class Ease {
    Unset,  // the tweening default (OutQuad unless changed)
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

struct EaseParameters {
    float overshoot = 1.70158f;
    float amplitude = 1.0f;
    float period = 0.3f;
};

// t outside 0..1 is clamped; every ease maps 0 to 0 and 1 to 1 exactly.
float EvaluateEase(Ease ease, float t, const EaseParameters& parameters = {});
const char* EaseName(Ease ease);

}  // namespace Engine
