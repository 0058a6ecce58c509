/*
 * Tweens the local scale between zero and the remembered one; going out starts from whatever scale
 * the object has by then.
 */
#include "frame/delivery/views/AnimatedViewScale.h"

#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace Korvane::Delivery::Views {

void AnimatedViewScale::Capture() {
    if (captured) return;
    // Reading the scale again after an AnimateOut would make zero the default and the element
    // would never grow back.
    captured = true;
    defaultScale = GetTransform().LocalScale();
}

void AnimatedViewScale::AnimateIn(int index) {
    Capture();
    GetTransform().SetLocalScale({0, 0, 0});
    auto tween = Engine::Tweens::Scale(GetTransform(), defaultScale, settings.time);
    Prepare(*tween, index, true);
}

void AnimatedViewScale::AnimateOut(int index) {
    Capture();
    auto tween = Engine::Tweens::Scale(GetTransform(), Engine::Vector3{0, 0, 0}, settings.time);
    Prepare(*tween, index, false);
}

}  // namespace Korvane::Delivery::Views
