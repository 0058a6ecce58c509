/*
 * Runs a click as a sequence that first calls Press and then eases the scale back to 1. The
 * sequence pointer is set from the click until the last callback clears it, which is what
 * IsClicking reports.
 */
#include "frame/delivery/buttons/UIButton.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/ValueTween.h"

namespace Korvane::Delivery {

void UIButton::OnDestroy() {
    if (sequence) sequence->Kill();
    sequence = nullptr;
}

// The empty override keeps the base button's own press handling from running.
void UIButton::OnPointerDown(Engine::PointerEventData&) {}

void UIButton::OnPointerUp(Engine::PointerEventData& data) {
    // While a click sequence runs it already drives the scale, so no second tween is started.
    if (!sequence) Engine::Tweens::Scale(GetTransform(), 1.0f, ReleaseScaleSeconds)->SetEase(Engine::Ease::OutBack);
    Engine::Button::OnPointerUp(data);
}

void UIButton::OnPointerClick(Engine::PointerEventData& data) {
    if (!Interactable()) return;
    if (clickSound) clickSound->Play();
    // The click event itself keeps the button's usual checks, the primary button among them.
    const bool primary = data.button == Engine::PointerEventData::Button::Left;
    auto seq = Engine::Tweens::NewSequence();
    seq->AppendCallback([this, primary] {
        if (primary) Press();
    });
    auto scale = Engine::Tweens::Scale(GetTransform(), 1.0f, ClickScaleSeconds);
    scale->SetEase(Engine::Ease::OutBack);
    seq->Append(scale);
    seq->AppendCallback([this] { sequence = nullptr; });
    // The callbacks capture this, so the sequence must not outlive the button.
    seq->SetLink(Life());
    sequence = seq;
}

}  // namespace Korvane::Delivery
