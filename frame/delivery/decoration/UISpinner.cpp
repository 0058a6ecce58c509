#include "frame/delivery/decoration/UISpinner.h"

#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/ValueTween.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"

namespace Korvane::Delivery {

Engine::Image* UISpinner::Spinner() {
    if (image == nullptr) image = GetComponent<Engine::Image>();
    return image;
}

void UISpinner::Awake() {
    if (auto* i = Spinner()) i->SetEnabled(false);
}

void UISpinner::OnDestroy() {
    if (rotation) rotation->Kill();
    if (fade) fade->Kill();
}

void UISpinner::Fade(float to, std::function<void()> done) {
    if (fade) fade->Kill();
    auto* i = Spinner();
    if (i == nullptr) return;
    // Linked to the image it writes into; the ending step is guarded by the spinner's own life.
    auto tween = Engine::UiTweens::Fade(*i, to, FadeSeconds);
    if (done) tween->OnComplete(std::move(done));
    fade = tween;
}

void UISpinner::ShowSpinner() {
    auto* i = Spinner();
    if (i) i->SetEnabled(true);
    // A fade-out still running from a hide must not switch the image off under the new spin.
    Fade(1.0f, nullptr);
    if (rotation) rotation->Kill();
    auto turn = Engine::Tweens::LocalRotate(GetTransform(), -360.0f, spinTime * 0.5);
    turn->SetRelative().SetEase(Engine::Ease::Linear).SetLoops(-1, Engine::LoopType::Incremental);
    rotation = turn;
}

void UISpinner::HideSpinner() {
    if (!rotation) return;
    rotation->Kill();
    rotation = nullptr;
    Fade(0.0f, Life().Guard([this] {
        if (auto* i = Spinner()) i->SetEnabled(false);
    }));
}

}  // namespace Korvane::Delivery
