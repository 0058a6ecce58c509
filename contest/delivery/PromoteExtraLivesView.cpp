/*
 * Runs the promotion screen and the stored counter that goes with it. Turning the offer down sets
 * the counter to 0, plays the closing animation and moves on to the dashboard.
 */
#include "contest/delivery/PromoteExtraLivesView.h"

#include "engine/core/Resolver.h"
#include "engine/prefs/IPreferences.h"
#include "engine/ui/Button.h"

namespace Korvane::Delivery::Game {

int32_t PromoteExtraLivesView::GameCounter(const Engine::IPreferences& preferences) {
    return static_cast<int32_t>(preferences.GetInt(GameCounterKey, 0));
}

void PromoteExtraLivesView::SetGameCounter(Engine::IPreferences& preferences, int32_t value) {
    preferences.SetInt(GameCounterKey, value);
    preferences.Save();
}

void PromoteExtraLivesView::Inject(Engine::Resolver& resolve) {
    AnimatedView::Inject(resolve);
    // Preferences given earlier through SetPreferences are kept. If none can be resolved the
    // pointer stays null, and OnNotNow then leaves the counter alone but still closes the screen.
    if (!preferences) preferences = resolve.TryGet<Engine::IPreferences>();
}

void PromoteExtraLivesView::Awake() {
    AnimatedView::Awake();
    if (notNowButton) notNowButton->OnClick().Subscribe(Life().Guard([this](const Engine::Unit&) { OnNotNow(); }));
}

void PromoteExtraLivesView::ViewAppeared() {
    AnimatedView::ViewAppeared();
    if (playFriendCodeAnimation) playFriendCodeAnimation();
}

void PromoteExtraLivesView::OnNotNow() {
    if (preferences) SetGameCounter(*preferences, 0);
    AnimateOut();
    AnimatedSegue(segueToDash);
}

}  // namespace Korvane::Delivery::Game
