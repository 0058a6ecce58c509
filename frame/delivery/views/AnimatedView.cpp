/*
 * Runs a screen's entrance and exit around the animatedIn flag: AnimateIn acts only while it is
 * clear and AnimateOut only while it is set, so repeated calls do no harm to a running animation.
 * Each part receives its place in the sequence and animates itself. Leaving is timed rather than
 * signalled: AnimatedSegue waits for a computed duration instead of hearing back from the parts.
 * Decorations play from the entrance until the segue has been performed.
 */
#include "frame/delivery/views/AnimatedView.h"

#include "engine/core/MainLoop.h"
#include "engine/core/Resolver.h"
#include "engine/scene/GameObject.h"
#include "frame/delivery/views/UISegue.h"

namespace Korvane::Delivery::Views {

void AnimatedView::Inject(Engine::Resolver& resolve) {
    UIView::Inject(resolve);
    // A config already set through SetAnimationConfig is kept. If none is found either, config
    // stays null and OutAnimationSeconds returns 0.
    if (config == nullptr) config = resolve.TryGet<Entity::AnimationConfig>();
}

void AnimatedView::Awake() {
    UIView::Awake();
    flickerings.clear();
    for (IFlickering* flickering : Object().GetComponentsInChildren<IFlickering>(true)) {
        // The component is stored beside the interface because its reference is what shows whether
        // the decoration still exists.
        flickerings.push_back({dynamic_cast<Engine::Component*>(flickering), flickering});
    }
    PlayDecorations(false);
}

// Filters afresh on each call, so the returned pointers should be used at once and not stored.
std::vector<IFlickering*> AnimatedView::Flickerings() const {
    std::vector<IFlickering*> live;
    for (const Decoration& decoration : flickerings) {
        if (IFlickering* flickering = decoration.Get()) live.push_back(flickering);
    }
    return live;
}

void AnimatedView::PlayDecorations(bool play) {
    for (IFlickering* flickering : Flickerings()) {
        if (play) {
            flickering->Play();
        } else {
            flickering->Stop();
        }
    }
}

void AnimatedView::ViewWillAppear(UIView* sourceView) {
    UIView::ViewWillAppear(sourceView);
    AnimateIn();
}

void AnimatedView::ViewAppeared() {
    UIView::ViewAppeared();
    // Only acts when the view was shown without ViewWillAppear having animated it.
    AnimateIn();
}

void AnimatedView::AnimateIn() {
    // ViewWillAppear and ViewAppeared both lead here; the flag lets just the first of them start
    // the animation.
    if (animatedIn || !doAnimateIn) return;
    animatedIn = true;
    for (size_t i = 0; i < animatedElements.size(); ++i) {
        if (AnimatedViewElement* element = animatedElements[i].Get()) element->AnimateIn(static_cast<int>(i));
    }
    SetButtonsEnabled(true);
    PlayDecorations(true);
}

void AnimatedView::AnimateOut() {
    if (!animatedIn || !doAnimateOut) return;
    animatedIn = false;
    const size_t n = animatedElements.size();
    // The last part leaves first, with no delay; the first leaves last.
    for (size_t k = 0; k < n; ++k) {
        // A missing entry still uses up its number k, which matches OutAnimationSeconds counting
        // it.
        if (AnimatedViewElement* element = animatedElements[n - 1 - k].Get()) element->AnimateOut(static_cast<int>(k));
    }
    // Buttons are switched off as the exit starts, so they are not left enabled while the segue is
    // pending.
    SetButtonsEnabled(false);
}

double AnimatedView::OutAnimationSeconds() const {
    if (config == nullptr) return 0;
    const auto standard = config->GetSettings(Entity::AnimationType::Standard);
    // With a time of 0.3, a delay of 0.1 and four entries the wait is 0.3 + 0.4 = 0.7 seconds.
    return static_cast<double>(standard.time) + static_cast<double>(standard.delay) * animatedElements.size();
}

void AnimatedView::AnimatedSegue(UISegue* segue) {
    // The segue may be destroyed during the wait, so the timer holds a reference it can test
    // instead of the bare pointer.
    Engine::ObjectRef<UISegue> target(segue);
    Engine::MainLoop::Current().GetScheduler().After(
        OutAnimationSeconds(),
        [this, target] {
            if (UISegue* s = target.Get()) s->Perform();
            PlayDecorations(false);
        },
        Engine::TimeKind::Game, &Life());
}

void AnimatedView::AnimateOutAndSegue(UISegue* segue) {
    AnimateOut();
    // The segue is scheduled even if AnimateOut did nothing, for example with doAnimateOut off,
    // and the wait is just as long.
    AnimatedSegue(segue);
}

void AnimatedView::SetButtonsEnabled(bool enabled) {
    for (auto& button : tappableButtons) {
        if (Engine::Component* component = button.Get()) component->SetEnabled(enabled);
    }
}

}  // namespace Korvane::Delivery::Views
