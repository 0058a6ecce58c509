/*
 * Fades by tweening the group's alpha towards the remembered default or 0. Without a canvas group
 * both directions do nothing.
 */
#include "frame/delivery/views/AnimatedViewFade.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace Korvane::Delivery::Views {

void AnimatedViewFade::Capture() {
    // Captured once; an element asked to animate before its start captures then.
    if (captured) return;
    // Marked before the lookup, so a missing group is not searched for again, and a later call
    // cannot take a half-faded alpha as the default.
    captured = true;
    canvasGroup = GetComponent<Engine::CanvasGroup>();
    if (canvasGroup != nullptr) defAlpha = canvasGroup->Alpha();
}

void AnimatedViewFade::AnimateIn(int index) {
    Capture();
    if (canvasGroup == nullptr) return;
    Engine::CanvasGroup* group = canvasGroup;
    // Set at once, not when the tween starts, so the element stays unseen during its delay.
    group->SetAlpha(0);
    auto tween = Engine::Tweens::To<float>([group] { return group->Alpha(); },
                                           [group](const float& a) { group->SetAlpha(a); }, defAlpha, settings.time);
    Prepare(*tween, index, true);
}

void AnimatedViewFade::AnimateOut(int index) {
    Capture();
    if (canvasGroup == nullptr) return;
    Engine::CanvasGroup* group = canvasGroup;
    auto tween = Engine::Tweens::To<float>([group] { return group->Alpha(); },
                                           [group](const float& a) { group->SetAlpha(a); }, 0.0f, settings.time);
    Prepare(*tween, index, false);
}

}  // namespace Korvane::Delivery::Views
