/*
 * Drives the heartbeat overlay from a countdown. ResetCounter picks the normal overlay and
 * silences it, SetTensionToLife or EnableGoldenLifeMode turns the beating on, and SetAnimation
 * turns the life counter into a period and two alphas. Update then counts down and calls Beat,
 * which reads those values afresh each time.
 */
#include "contest/delivery/Tension.h"

#include "engine/core/MainLoop.h"
#include "engine/core/Time.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"

namespace Korvane::Delivery::Game {

void Tension::ResetCounter() {
    goldMode = false;
    lifeCounter = 2;
    // The running beat is stopped before the alphas are zeroed, otherwise its fade would go on
    // writing over the 0.
    if (beat) beat->Kill(false);
    if (normalTension) normalTension->SetAlpha(0);
    if (goldenLifeTension) goldenLifeTension->SetAlpha(0);
    tension = normalTension;
    timer = FirstBeatSeconds;
    heartbeat = false;
}

// The countdown is left alone, so a new period counts only from the next beat; right after a reset
// that beat is still up to 3 s away.
void Tension::SetTensionToLife(int currentLives) {
    heartbeat = true;
    lifeCounter = currentLives;
    SetAnimation();
}

void Tension::EnableGoldenLifeMode() {
    if (goldMode) return;
    goldMode = true;
    tension = goldenLifeTension;
    // -1 matches no case in SetAnimation and so takes the default: the fastest and strongest beat.
    lifeCounter = -1;
    if (beat) beat->Kill(false);
    if (normalTension) normalTension->SetAlpha(0);
    heartbeat = true;
    SetAnimation();
}

void Tension::SetAnimation() {
    switch (lifeCounter) {
        case 1:
            timerMax = 2.5;
            tensionAlphaMax = 0.3f;
            tensionAlphaMin = 0;
            break;
        case 0:
            timerMax = 1.25;
            tensionAlphaMax = 0.6f;
            tensionAlphaMin = 0.05f;
            break;
        default:
            timerMax = 0.75;
            tensionAlphaMax = 0.9f;
            tensionAlphaMin = 0.2f;
            break;
    }
    heartbeat = true;
}

void Tension::Update() {
    if (!heartbeat) return;
    timer -= Engine::MainLoop::Current().GetTime().DeltaTime();
    if (timer > 0) return;
    timer = timerMax;
    Beat();
}

// Up and down take 0.3 s each, so a beat lasts 0.6 s and fits into the shortest period of 0.75 s.
void Tension::Beat() {
    if (!tension) return;
    if (beat) beat->Kill(false);
    auto sequence = Engine::Tweens::NewSequence();
    sequence->Append(Engine::UiTweens::Fade(*tension, tensionAlphaMax, BeatFadeSeconds));
    sequence->Append(Engine::UiTweens::Fade(*tension, tensionAlphaMin, BeatFadeSeconds));
    sequence->SetLink(Life());
    beat = sequence;
}

}  // namespace Korvane::Delivery::Game
