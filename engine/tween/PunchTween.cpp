/*
 * Startup reads the resting value once, and Apply then writes that value plus a fraction of the
 * punch, which Offset computes from the progress alone.
 */
#include "engine/tween/PunchTween.h"

#include <algorithm>
#include <cmath>

namespace Engine {

PunchTween::PunchTween(std::function<Vector3()> g, std::function<void(const Vector3&)> s, Vector3 p, double d,
                       int v, float e)
    : Tween(d), getter(std::move(g)), setter(std::move(s)), punch(p), vibrato(std::max(0, v)),
      elasticity(std::clamp(e, 0.0f, 1.0f)) {
    // Offset already shapes the motion, so a further ease would distort the timing of the swings.
    SetEase(Ease::Linear);
}

float PunchTween::Offset(float t, int vibrato, float elasticity) {
    if (t <= 0 || t >= 1) return 0;
    // Makes vibrato + 1 half waves over the duration. With vibrato 1 and elasticity 0.5, t = 0.75
    // gives a wave of -1, damped to -0.5 and then faded to -0.125.
    float wave = std::sin(3.14159265358979f * t * static_cast<float>(vibrato + 1));
    if (wave < 0) wave *= elasticity;
    return wave * (1 - t);
}

void PunchTween::Startup() { start = getter ? getter() : Vector3{}; }

void PunchTween::Apply(float eased, int) {
    if (setter) setter(start + punch * Offset(eased, vibrato, elasticity));
}

}  // namespace Engine
