/*
 * Runs a change of screens in steps: find the source and target, load the target's scene if it is
 * absent and run again, set the drawing order, then switch at once or animate. The will-appear and
 * will-disappear hooks run before anything moves, and Complete runs the closing hooks at the end.
 * Each run carries its own Transition through the slide and fade callbacks, while the last one is
 * also kept for HideSource and TransitionCompleted.
 */
#include "frame/delivery/views/UISegue.h"

#include "engine/core/MainLoop.h"
#include "engine/core/TaggedLog.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "frame/delivery/views/UIViewLoader.h"

namespace Korvane::Delivery::Views {

namespace {
constexpr Engine::TaggedLog ClassLog{"UISegue"};
}  // namespace

void UISegue::Perform() {
    Engine::MainLoop::Current().GetScheduler().NextFrame([this] { PerformFromMainThread(); }, &Life());
}

UIView* UISegue::SourceView() const {
    // An override whose view is gone yields null here, and the search falls back to the parents.
    if (UIView* changed = changedSourceView.Get()) return changed;
    return GetComponentInParent<UIView>(true);
}

UIView* UISegue::GetViewByNameInLoadedScenes(std::string_view viewName) {
    auto* scenes = Engine::SceneManager::CurrentOrNull();
    if (scenes == nullptr) return nullptr;
    UIView* found = nullptr;
    scenes->ForEachObject([&](Engine::GameObject& object) {
        // An object with the right name but no UIView leaves found null, so the search goes on to
        // the next match.
        if (found == nullptr && object.Name() == viewName) found = object.GetComponent<UIView>();
    });
    return found;
}

void UISegue::PerformFromMainThread() {
    UIView* source = SourceView();
    if (source == nullptr) {
        ClassLog.Error(Object().Name() + " sits under no view and has no source view set");
        return;
    }
    UIView* target = GetViewByNameInLoadedScenes(TargetViewId);
    // Stored before the load check, so TargetView() is null while the scene loads; the second run
    // fills it in.
    targetView = target;
    if (target == nullptr && transitionType != TransitionType::dismiss) {
        if (retryAfterLoad) {
            ClassLog.Error("No view named '" + TargetViewId + "' in the loaded scenes after loading '" +
                           TargetViewScene.scenePath + "'");
            return;
        }
        // The callback starts over from the top, so the source and the transition type are read
        // again after loading. The flag is raised only around that call, so a later Perform may
        // load again.
        UIViewLoader::LoadSceneWithView(TargetViewScene, source->StoryboardConfiguration.get(), Life().Guard([this] {
            retryAfterLoad = true;
            PerformFromMainThread();
            retryAfterLoad = false;
        }));
        return;
    }

    // A swap gives true and true, presentOnTop false and true, dismiss true and false. A dismiss
    // therefore ignores a target even when one was found by name.
    const bool sourceGoes = SourceViewDismiss();
    const bool targetComes = TargetViewAppear() && target != nullptr;
    // Stacking: a screen presented on top, or swapped in for one that was, draws above its source.
    if (target != nullptr &&
        (transitionType == TransitionType::presentOnTop ||
         (transitionType == TransitionType::swap && source->ShownByTransitionType() == TransitionType::presentOnTop))) {
        Engine::Camera* sourceCamera = source->GetCamera();
        Engine::Camera* targetCamera = target->GetCamera();
        // If a screen at depth 3 presents one on top, that gets 4, and a screen swapped in for it
        // gets 5, whatever depth its camera had before.
        if (sourceCamera != nullptr && targetCamera != nullptr) targetCamera->SetDepth(sourceCamera->Depth() + 1);
    }
    // Kept on the target so that a later swap away from it can tell it was presented on top.
    if (targetComes) target->SetShownByTransitionType(transitionType);

    Transition transition{source, targetComes ? target : nullptr, sourceGoes, targetComes};
    last = transition;

    if (!animatedTransition) {
        // Both hooks come before the visibility changes: the source loses its input first, and the
        // target lays out its safe area before it is seen.
        if (sourceGoes) source->ViewWillDisappear();
        if (targetComes) target->ViewWillAppear(source);
        if (sourceGoes) {
            source->SetAlpha(0);
            source->SetVisible(false);
        }
        if (targetComes) {
            target->SetAlpha(1);
            target->SetVisible(true);
        }
        Complete(transition);
        return;
    }
    // Input is cut for the whole animation; the target's is switched on only by Complete.
    if (sourceGoes) source->ViewWillDisappear();
    if (targetComes) target->ViewWillAppear(source);
    Animate(transition);
}

void UISegue::Animate(const Transition& transition) {
    if (animatedTransitionType == AnimatedTransitionType::fade) {
        Fade(transition);
        return;
    }
    UIView* source = transition.source.Get();
    UIView* target = transition.target.Get();
    const float width = source->ViewWidth();
    // With a width of 1080, pushLeft sends the source to -1080 while the target starts at 1080 and
    // moves to 0; pushRight mirrors this.
    const float direction = animatedTransitionType == AnimatedTransitionType::pushLeft ? -1.0f : 1.0f;
    if (target == nullptr) {
        // A pushed dismiss: only the source moves; it is hidden and the transition completes when it is out.
        if (transition.sourceGoes) {
            Slide(*source, direction * width, transition, true, true);
        } else {
            Complete(transition);
        }
        return;
    }
    // The source's slide hides it but leaves completion to the target's slide, so the closing
    // hooks run once. Under presentOnTop the source does not move.
    if (transition.sourceGoes) Slide(*source, direction * width, transition, false, true);
    target->SetVisible(true);
    if (Engine::RectTransform* content = target->ViewContent()) {
        Engine::Vector3 p = content->LocalPosition();
        content->SetLocalPosition({-direction * width, p.y, p.z});
    }
    // An earlier fade out or unanimated switch leaves the alpha at 0, and a slide does not change
    // it.
    target->SetAlpha(1);
    Slide(*target, 0.0f, transition, true, false);
}

void UISegue::Slide(UIView& view, float toX, const Transition& transition, bool completes, bool hidesSource) {
    Engine::RectTransform* content = view.ViewContent();
    // The transition is copied because the tween outlives this call. Hiding comes before
    // completing: Complete moves the source back to the centre, where it would flash if still
    // visible.
    auto finish = Life().Guard([transition, completes, hidesSource] {
        if (hidesSource) Hide(transition);
        if (completes) Complete(transition);
    });
    // With nothing to move, the end steps run at once, so the hooks are not lost.
    if (content == nullptr) {
        finish();
        return;
    }
    auto tween = Engine::Tweens::LocalMoveX(*content, toX, SlideSeconds);
    tween->SetEase(Engine::Ease::OutExpo);
    tween->OnComplete(finish);
}

namespace {
// A view's opacity from one value to another over the fade time, eased out.
Engine::TweenPtr AlphaTween(Engine::ObjectRef<UIView> view, float from, float to, double seconds) {
    // The getter returns a fixed start value, so the fade does not depend on the view's current
    // alpha. The reference is checked at every step because the view may be destroyed during the
    // fade.
    auto tween = Engine::Tweens::To<float>(
        [from] { return from; },
        [view](const float& alpha) {
            if (UIView* v = view.Get()) v->SetAlpha(alpha);
        },
        to, seconds);
    tween->SetEase(Engine::Ease::OutExpo);
    return tween;
}
}  // namespace

void UISegue::Fade(const Transition& transition) {
    auto sequence = Engine::Tweens::NewSequence();
    sequence->SetLink(Life());
    if (UIView* target = transition.target.Get()) {
        target->SetAlpha(0);
        target->SetVisible(true);
        // A fade never moves the content, so it has to be at its resting place from the start.
        if (Engine::RectTransform* content = target->ViewContent()) content->SetLocalPosition({0, 0, 0});
        sequence->Append(AlphaTween(transition.target, 0, 1, FadeSeconds));
    }
    if (transition.sourceGoes) {
        sequence->Append(AlphaTween(transition.source, 1, 0, FadeSeconds));
        // Alpha 0 alone leaves the camera and canvases enabled, so they are switched off once the
        // fade is done.
        sequence->AppendCallback([source = transition.source] {
            if (UIView* view = source.Get()) view->SetVisible(false);
        });
    }
    // Appended last, so the closing hooks wait for every fade and for the source to be hidden.
    sequence->AppendCallback([transition] { Complete(transition); });
}

void UISegue::HideSource() { Hide(last); }

void UISegue::TransitionCompleted() { Complete(last); }

void UISegue::Hide(const Transition& transition) {
    if (UIView* source = transition.source.Get()) source->SetVisible(false);
}

void UISegue::Complete(const Transition& transition) {
    UIView* source = transition.source.Get();
    UIView* target = transition.target.Get();
    if (transition.sourceGoes && source != nullptr) {
        // The source needs the target to decide whether its background stays; a dismiss passes
        // null, which hides it.
        source->ViewDisappeared(transition.targetComes ? target : nullptr);
        // A push leaves the content a screen width aside; centring it lets the view be shown again
        // in place.
        if (Engine::RectTransform* content = source->ViewContent()) content->SetLocalPosition({0, 0, 0});
    }
    if (transition.targetComes && target != nullptr) target->ViewAppeared();
}

}  // namespace Korvane::Delivery::Views
