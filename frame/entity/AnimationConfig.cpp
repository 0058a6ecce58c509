/*
 * Looks up animation settings by type for the app's screens. The three public getters all go
 * through Find, which scans the list in order and logs when it has no match.
 */
#include "frame/entity/AnimationConfig.h"

#include "engine/core/TaggedLog.h"

namespace Korvane::Entity {

namespace {
constexpr Engine::TaggedLog ClassLog{"AnimationConfig"};
}  // namespace

const AnimationConfig::AnimationSettings* AnimationConfig::Find(AnimationType animationType) const {
    for (const auto& setting : settings) {
        // The pointer aims into the settings vector and holds only until that list changes, so
        // callers copy what they need at once.
        if (setting.type == animationType) return &setting;
    }
    ClassLog.Warning("Curve setting not detected: " + AnimationTypeName(animationType));
    return nullptr;
}

AnimationConfig::AnimationSettings AnimationConfig::GetSettings(AnimationType animationType) const {
    if (const auto* found = Find(animationType)) return *found;
    AnimationSettings none;
    // The fallback still carries the type that was asked for.
    none.type = animationType;
    return none;
}

std::optional<Engine::AnimationCurve> AnimationConfig::GetCurve(AnimationType animationType) const {
    const auto* found = Find(animationType);
    // An entry without a curve gives the same empty result as a missing entry, but only the
    // missing one logs.
    return found ? found->curve : std::nullopt;
}

float AnimationConfig::GetTime(AnimationType animationType) const {
    const auto* found = Find(animationType);
    return found ? found->time : 0.0f;
}

}  // namespace Korvane::Entity
