/*
 * Drives a fill image and an edge image from one progress value. SetProgress tweens `current` and
 * hands each value to Set, which writes the fill, the edge's look and its position, then notifies
 * subscribers. A new target, a reset and destruction each kill the running tween first, so that it
 * cannot write over what follows.
 */
#include "frame/delivery/decoration/ProgressBarView.h"

#include "engine/scene/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/ValueTween.h"
#include "engine/ui/Image.h"

namespace Korvane::Delivery {

void ProgressBarView::Awake() {
    current = 0;
    if (fillImage && fillImage->GetRectTransform()) edgeOffset = fillImage->GetRectTransform()->Width() / 2;
    Set(0);
}

void ProgressBarView::OnDestroy() {
    if (tween) tween->Kill();
}

void ProgressBarView::Set(float progress) {
    if (fillImage) fillImage->SetFillAmount(progress);
    if (edgeImage) {
        edgeImage->SetAlpha(edgeFadeByProgress.Evaluate(progress));
        auto& t = edgeImage->GetTransform();
        t.SetLocalScale({edgeWidthByProgress.Evaluate(progress), edgeHeightByProgress.Evaluate(progress), 1});
        const float fill = fillImage ? fillImage->FillAmount() : progress;
        const float width = fillImage && fillImage->GetRectTransform() ? fillImage->GetRectTransform()->Width() : 0;
        // With a width of 200, edgeOffset is 100, and a fill of 0.75 puts the edge at 150 - 100 =
        // 50.
        t.SetLocalPosition({fill * width - edgeOffset, t.LocalPosition().y, 0});
    }
    onAnimationChanged.OnNext(current);
}

void ProgressBarView::SetProgress(float targetProgress) {
    if (tween) tween->Kill();
    // A speed of 2 gives 0.5 s; zero or less gives a duration of 0 instead of a division by zero.
    const double duration = smoothAnimationSpeed > 0 ? 1.0 / smoothAnimationSpeed : 0.0;
    auto t = Engine::Tweens::To<float>([this] { return current; },
                                       [this](const float& value) {
                                           current = value;
                                           Set(value);
                                       },
                                       targetProgress, duration);
    t->SetLink(Life());
    tween = t;
}

void ProgressBarView::ResetProgress() {
    if (tween) tween->Kill();
    current = 0;
    Set(0);
}

}  // namespace Korvane::Delivery
