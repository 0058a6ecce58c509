/*
 * Fades a group of particle effects in or out when the shown state really changes; it starts
 * hidden, and null entries are skipped.
 */
#include "home/delivery/BackgroundHandsView.h"

#include "frame/delivery/decoration/ParticleFader.h"

namespace Korvane::Delivery::Views {

void BackgroundHandsView::Show() {
    if (isShown) return;
    isShown = true;
    FadeAll(true);
}

void BackgroundHandsView::Hide() {
    if (!isShown) return;
    isShown = false;
    FadeAll(false);
}

void BackgroundHandsView::FadeAll(bool show) {
    for (ParticleFader* fader : faders) {
        if (fader) fader->FadeParticleSystem(show);
    }
}

}  // namespace Korvane::Delivery::Views
