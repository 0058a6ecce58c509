/*
 * Drives a status bar that fades in and out with a message about the opponent. The finding message
 * can start a timer that later widens the bar and changes to a longer wait message, provided the
 * bar still shows the first one. Show and Hide announce the change, record it in the shown flag
 * and share one fade.
 */
#include "contest/delivery/StatusBar.h"

#include "engine/core/MainLoop.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

namespace Korvane::Delivery::Game {

void StatusBar::Awake() {
    group = GetComponent<Engine::CanvasGroup>();
    // Fade needs a canvas group, so one is added when the object has none.
    if (!group) group = &Object().AddComponent<Engine::CanvasGroup>();
}

void StatusBar::ShowFindingOpponent(bool withTimer) {
    // Undoes the growth left by an earlier wait.
    if (rectTransform) rectTransform->SetSizeDelta(NormalSize);
    if (text) text->SetText(MessageFinding);
    SetIndicator(true);
    if (withTimer) {
        Engine::MainLoop::Current().GetScheduler().After(MessageSeconds, [this] { OnMessageTimer(); },
                                                         Engine::TimeKind::Game, &Life());
    }
    Show();
}

void StatusBar::OnMessageTimer() {
    // The timer is not cancelled when the bar is hidden or its message replaced, so both are
    // checked here.
    if (!shown || !text || text->GetText() != MessageFinding) return;
    auto done = [this] {
        if (text) text->SetText(MessageFindingStill);
    };
    if (!rectTransform) {
        done();
        return;
    }
    auto grow = Engine::Tweens::SizeDelta(*rectTransform, GrownSize, GrowSeconds);
    grow->SetLink(Life());
    // The text changes only once the bar has finished growing; without a rect transform it changes
    // at once.
    grow->OnComplete(Life().Guard(done));
}

void StatusBar::ShowOpponentInactive() {
    if (text) text->SetText(MessageOpponentInactive);
    Show();
}

void StatusBar::Show() {
    onShown.OnNext(Engine::Unit{});
    shown = true;
    Fade(1);
}

void StatusBar::Hide() {
    onHidden.OnNext(Engine::Unit{});
    shown = false;
    SetIndicator(false);
    Fade(0);
}

void StatusBar::HideAfterSeconds(float seconds) {
    Engine::MainLoop::Current().GetScheduler().After(seconds, [this] { Hide(); }, Engine::TimeKind::Game, &Life());
}

void StatusBar::Fade(float alpha) {
    if (fade && fade->IsPlaying()) fade->Kill(false);
    if (!group) return;
    fade = Engine::UiTweens::Fade(*group, alpha, FadeSeconds);
    fade->SetLink(Life());
}

void StatusBar::SetIndicator(bool on) {
    if (bouncyBarInProgressIndicator) bouncyBarInProgressIndicator->SetActive(on);
}

}  // namespace Korvane::Delivery::Game
