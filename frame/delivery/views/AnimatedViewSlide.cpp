/*
 * Moves the anchored position between the remembered place and a point shifted along one axis.
 * That place is read in Awake, so it must run before the first animation.
 */
#include "frame/delivery/views/AnimatedViewSlide.h"

#include "engine/scene/RectTransform.h"
#include "engine/tween/Tweens.h"

namespace Korvane::Delivery::Views {

void AnimatedViewSlide::Awake() {
    // The base call reads the settings that supply the slide's time, delay and curves.
    AnimatedViewElement::Awake();
    if (Engine::RectTransform* rect = GetRectTransform()) anchoredDefPos = rect->AnchoredPosition();
}

Engine::Vector2 AnimatedViewSlide::OffscreenPosition() const {
    switch (direction) {
        case Direction::Top: return anchoredDefPos + Engine::Vector2{0, OffscreenDistance};
        case Direction::Below: return anchoredDefPos + Engine::Vector2{0, -OffscreenDistance};
        // With an authored position of (100, 50), Left gives (-2122, 50): the other axis is kept,
        // so the path is straight.
        case Direction::Left: return anchoredDefPos + Engine::Vector2{-OffscreenDistance, 0};
        case Direction::Right: return anchoredDefPos + Engine::Vector2{OffscreenDistance, 0};
    }
    // Reached only by a value outside the four directions; the slide then has no distance.
    return anchoredDefPos;
}

void AnimatedViewSlide::AnimateIn(int index) {
    Engine::RectTransform* rect = GetRectTransform();
    if (rect == nullptr) return;
    rect->SetAnchoredPosition(OffscreenPosition());
    auto tween = Engine::Tweens::AnchorPos(*rect, anchoredDefPos, settings.time);
    Prepare(*tween, index, true);
}

void AnimatedViewSlide::AnimateOut(int index) {
    Engine::RectTransform* rect = GetRectTransform();
    if (rect == nullptr || IsDestroyed()) return;
    auto tween = Engine::Tweens::AnchorPos(*rect, OffscreenPosition(), settings.time);
    Prepare(*tween, index, false);
}

}  // namespace Korvane::Delivery::Views
