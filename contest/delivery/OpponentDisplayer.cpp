/*
 * Passes the opponent's name and avatar to a display and fades the panel between alpha 1 and 0.
 */
#include "contest/delivery/OpponentDisplayer.h"

#include "contest/delivery/IDisplayUser.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"

namespace Korvane::Delivery::Game {

void OpponentDisplayer::SetInfo(const std::string& displayName, const std::string& avatarUrl, bool) {
    if (userDisplayer) userDisplayer->Set(displayName, avatarUrl);
}

void OpponentDisplayer::Show() { Fade(1); }

void OpponentDisplayer::Hide() { Fade(0); }

void OpponentDisplayer::Fade(float alpha) {
    // The previous fade is stopped first, otherwise two tweens could drive the same panel's alpha
    // at once.
    if (tween) tween->Kill(false);
    if (!panel) return;
    tween = Engine::UiTweens::Fade(*panel, alpha, FadeSeconds);
    tween->SetLink(Life());
}

}  // namespace Korvane::Delivery::Game
