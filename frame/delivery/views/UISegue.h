#pragma once
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"
#include "frame/delivery/views/TransitionType.h"
#include "frame/delivery/views/UIView.h"
#include "frame/entity/SceneReference.h"

namespace Korvane::Delivery::Views {

// The transition component of a screen: moves from its source screen (the view it sits under, unless
// changedSourceView is set) to the view named TargetViewId, loading that view's scene first when no loaded
// scene holds it. Screens stack by camera depth. Transitions run on the main loop in game time: slides take
// 0.4 s; a faded swap 0.4 s (the target fades in fully before the source fades out), a faded presentOnTop or
// dismiss 0.2 s.
class UISegue final : public Engine::Component {
public:
    using TransitionType = Views::TransitionType;
    using AnimatedTransitionType = Views::AnimatedTransitionType;
    static constexpr double SlideSeconds = 0.4;
    static constexpr double FadeSeconds = 0.2;

    bool animatedTransition = false;
    std::string TargetViewId;
    Entity::SceneReference TargetViewScene;
    Engine::ObjectRef<UIView> changedSourceView;
    AnimatedTransitionType animatedTransitionType = AnimatedTransitionType::pushLeft;
    TransitionType transitionType = TransitionType::swap;

    // Performs on the next frame, whatever callback asks; nothing happens when the segue is destroyed first.
    void Perform();
    // The transition itself.
    void PerformFromMainThread();
    // The first view on an active object of any loaded scene whose object name is exactly viewName; hidden
    // views count.
    static UIView* GetViewByNameInLoadedScenes(std::string_view viewName);

    // Completion steps of the last transition.
    void HideSource();
    void TransitionCompleted();

    UIView* SourceView() const;
    UIView* TargetView() const { return targetView.Get(); }
    bool SourceViewDismiss() const { return transitionType != TransitionType::presentOnTop; }
    bool TargetViewAppear() const { return transitionType != TransitionType::dismiss; }

private:
    // The views and directions of one transition, fixed when it starts, so that two transitions of the same
    // segue each complete with their own views.
    struct Transition {
        Engine::ObjectRef<UIView> source;
        Engine::ObjectRef<UIView> target;  // none when no target comes in
        bool sourceGoes = false;
        bool targetComes = false;
    };

    void Animate(const Transition& transition);
    void Slide(UIView& view, float toX, const Transition& transition, bool completes, bool hidesSource);
    void Fade(const Transition& transition);
    static void Hide(const Transition& transition);
    static void Complete(const Transition& transition);

    Engine::ObjectRef<UIView> targetView;
    Transition last;
    // Set while performing again after the target's scene was loaded: a second miss is an error, not another
    // load.
    bool retryAfterLoad = false;
};

}  // namespace Korvane::Delivery::Views
