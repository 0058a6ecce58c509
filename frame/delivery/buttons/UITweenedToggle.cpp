/*
 * Flips a two-state switch: the logical state changes inside the call, while tweens bring the
 * faces and the handle to the matching look. SetToggle drops a request for the state already held
 * and leaves the flip itself to OnToggle.
 */
#include "frame/delivery/buttons/UITweenedToggle.h"

#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/ValueTween.h"
#include "engine/ui/Image.h"

namespace Korvane::Delivery {
namespace {
void FadeImage(Engine::Image* image, float to, double seconds) {
    if (image == nullptr) return;
    Engine::Tweens::To<float>([image] { return image->GetColor().a; },
                              [image](const float& a) { image->SetAlpha(a); }, to, seconds)
        ->SetLink(image->Life())
        .SetTarget(image);
}
}  // namespace

void UITweenedToggle::SetToggle(bool value) {
    if (value != on) OnToggle();
}

void UITweenedToggle::OnToggle() {
    // `on` still holds the old state here: a switch that is on heads for alpha 0 and offPos, and
    // the flag is flipped last.
    const float alpha = on ? 0.0f : 1.0f;
    Engine::Transform* marker = on ? offPos : onPos;
    // A switch back while the last animation runs takes over from where it stands.
    Engine::Tweens::KillTweensOf(handleOn);
    Engine::Tweens::KillTweensOf(bgOn);
    if (handle) Engine::Tweens::KillTweensOf(handle);
    FadeImage(handleOn, alpha, time);
    if (handle && marker) Engine::Tweens::LocalMove(*handle, marker->LocalPosition(), time);
    FadeImage(bgOn, alpha, time);
    on = !on;
}

}  // namespace Korvane::Delivery
