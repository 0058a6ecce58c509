#pragma once
#include "engine/core/Subject.h"
#include "engine/scene/Component.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Image;
}

namespace Korvane::Delivery {

// A progress bar whose fill grows smoothly to a target, with an edge image that rides the end of the fill
// and takes its opacity and size from curves over the progress.
class ProgressBarView final : public Engine::Component {
public:
    Engine::Image* fillImage = nullptr;
    Engine::Image* edgeImage = nullptr;
    Engine::AnimationCurve edgeFadeByProgress = Engine::AnimationCurve::Constant(0, 1, 1);
    Engine::AnimationCurve edgeHeightByProgress = Engine::AnimationCurve::Constant(0, 1, 1);
    Engine::AnimationCurve edgeWidthByProgress = Engine::AnimationCurve::Constant(0, 1, 1);
    float smoothAnimationSpeed = 1;  // the inverse of the animation's duration in seconds

    // Animates from the shown progress (wherever a running animation has got to) to the target.
    void SetProgress(float targetProgress);
    void ResetProgress();
    // Shows a progress at once.
    void Set(float progress);
    float Current() const { return current; }
    const Engine::Observable<float>& OnAnimationChanged() const { return onAnimationChanged; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    float edgeOffset = 0;
    float current = 0;
    Engine::TweenPtr tween;
    Engine::Subject<float> onAnimationChanged;
};

}  // namespace Korvane::Delivery
