/*
 * Subscribes the back button on awake and sends its tap through an animated exit along the
 * dashboard segue.
 */
#include "contest/delivery/ExtraLivesView.h"

#include "engine/ui/Button.h"

namespace Korvane::Delivery::Game {

void ExtraLivesView::Awake() {
    AnimatedView::Awake();
    if (backButton) backButton->OnClick().Subscribe(Life().Guard([this](const Engine::Unit&) { BackToDash(); }));
}

void ExtraLivesView::BackToDash() { AnimateOutAndSegue(segueToDashboardView); }

}  // namespace Korvane::Delivery::Game
