/*
 * Runs a looping scale-and-fade sequence for each target image, with staggered starts. Prepare
 * sizes the lists and hides the images, Play schedules the starts, and StartTarget builds a
 * sequence and files it under the target's index, where Stop finds it to kill it.
 */
#include "frame/delivery/decoration/UIEmitter.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/ValueTween.h"
#include "engine/ui/Image.h"
#include "frame/delivery/WidgetClock.h"

namespace Korvane::Delivery {

void UIEmitter::Start() {
    Prepare();
    if (autoPlay) Play();
}

void UIEmitter::Prepare() {
    transforms.assign(targets.size(), nullptr);
    sequences.assign(targets.size(), nullptr);
    for (size_t i = 0; i < targets.size(); ++i) {
        auto* target = targets[i];
        if (target == nullptr) continue;
        transforms[i] = target->GetRectTransform();
        target->GetTransform().SetLocalScale({startScale.x, startScale.y, 0});
        // The image stays invisible until StartTarget gives it startAlpha.
        target->SetAlpha(0);
    }
}

void UIEmitter::Play() {
    if (isPlaying) return;
    isPlaying = true;
    // Stop empties the list, so a replay makes the slots again; without them StartTarget would not
    // record its sequence and Stop could not kill it.
    if (sequences.size() != targets.size()) sequences.assign(targets.size(), nullptr);
    for (size_t i = 0; i < targets.size(); ++i) {
        // A target destroyed before its turn is skipped rather than touched.
        auto* target = targets[i];
        auto alive = target ? target->Watch() : Engine::Lifetime::Watcher();
        // The first target waits too: with delayBetween 0.2, the starts come at 0.2, 0.4 and 0.6
        // s.
        pendingStarts.push_back(WidgetClock::Scheduler().After(
            delayBetween * double(i + 1),
            [this, i, alive] {
                if (alive.Alive()) StartTarget(i);
            },
            Engine::TimeKind::Game, &Life()));
    }
}

void UIEmitter::StartTarget(size_t index) {
    // `targets` is public and may have changed during the delay, so the index is checked again.
    if (index >= targets.size() || targets[index] == nullptr) return;
    auto* target = targets[index];
    auto& transform = target->GetTransform();
    target->SetAlpha(startAlpha);
    // The fade writes into the target, which may go before the emitter: it dies with the target (the scale
    // shortcut does so by itself) and the emitter's sequence dies with the emitter.
    auto fade = Engine::Tweens::To<float>([target] { return target->GetColor().a; },
                                          [target](const float& a) { target->SetAlpha(a); }, 0.0f, timeToFinish);
    fade->From(startAlpha).SetEase(alphaCurve);
    fade->SetLink(target->Life());
    auto scale = Engine::Tweens::Scale(transform, Engine::Vector3(endScale.x, endScale.y, 0), timeToFinish);
    scale->From(Engine::Vector3(startScale.x, startScale.y, 0)).SetEase(Engine::Ease::OutSine);
    auto sequence = Engine::Tweens::NewSequence();
    // Join runs the scale beside the fade, so one loop lasts timeToFinish and not twice that.
    sequence->Append(fade).Join(scale);
    sequence->SetLoops(-1, Engine::LoopType::Restart).SetLink(Life());
    if (index < sequences.size()) sequences[index] = sequence;
}

void UIEmitter::Stop() {
    isPlaying = false;
    for (auto& pending : pendingStarts) pending.Dispose();
    pendingStarts.clear();
    for (auto& sequence : sequences) {
        if (sequence) sequence->Kill();
    }
    sequences.clear();
}

size_t UIEmitter::RunningSequences() const {
    size_t n = 0;
    // A null slot or an ended sequence adds 0.
    for (auto& s : sequences) n += s && s->IsActive();
    return n;
}

}  // namespace Korvane::Delivery
