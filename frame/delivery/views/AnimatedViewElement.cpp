/*
 * Holds what the animated elements share: the settings picked by animation type, and the step that
 * turns them into a tween's delay, ease and link. Awake needs the configuration in place, since
 * setting one later leaves the settings unchanged.
 */
#include "frame/delivery/views/AnimatedViewElement.h"

#include "engine/core/Resolver.h"
#include "engine/core/TaggedLog.h"

namespace Korvane::Delivery::Views {

namespace {
constexpr Engine::TaggedLog ClassLog{"AnimatedViewElement"};
}  // namespace

void AnimatedViewElement::Inject(Engine::Resolver& resolve) {
    // A configuration given through SetAnimationConfig wins over the resolver's.
    if (animationConfig == nullptr) animationConfig = resolve.TryGet<Entity::AnimationConfig>();
}

void AnimatedViewElement::Awake() {
    if (settingsRead) return;
    settingsRead = true;
    if (animationConfig != nullptr) {
        settings = animationConfig->GetSettings(animationTypeType);
    } else {
        settings = {};
        settings.type = animationTypeType;
    }
}

void AnimatedViewElement::AnimateIn(int /*index*/) { ClassLog.Error("Override this method"); }

void AnimatedViewElement::AnimateOut(int /*index*/) { ClassLog.Error("Override this method"); }

void AnimatedViewElement::Prepare(Engine::Tween& tween, int index, bool in) const {
    // Staggers a list: a delay of 0.1 starts index 0 at once and index 3 after 0.3.
    tween.SetDelay(static_cast<double>(settings.delay) * index);
    const auto& curve = in ? settings.curve : settings.curveOut;
    if (curve && !curve->Empty()) tween.SetEase(*curve);
    tween.SetLink(Life());
}

}  // namespace Korvane::Delivery::Views
