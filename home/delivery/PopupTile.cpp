/*
 * Opens and closes a panel by tweening its alpha and its anchored position side by side. Awake
 * puts the panel into its closed state without a tween; from then on Show and Hide switch input at
 * once and leave the look to Move, which keeps one tween for each of the two properties.
 */
#include "home/delivery/PopupTile.h"

#include "engine/scene/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"

namespace Korvane::Delivery {

void PopupTile::Awake() {
    if (showButton) showButton->OnClick().Subscribe(Life().Guard([this](const Engine::Unit&) { Show(); }));
    if (closeButton) closeButton->OnClick().Subscribe(Life().Guard([this](const Engine::Unit&) { Hide(); }));
    if (canvasGroup) {
        canvasGroup->SetInteractable(false);
        canvasGroup->SetBlocksRaycasts(false);
        canvasGroup->SetAlpha(0);
    }
    if (tileTransform) tileTransform->SetAnchoredPosition(DefaultPosition());
}

void PopupTile::OnDestroy() {
    if (fade) fade->Kill();
    if (slide) slide->Kill();
}

Engine::Vector2 PopupTile::DefaultPosition() const {
    // A panel 400 high gives (0, -400).
    return {0, tileTransform ? -tileTransform->GetRect().height : 0};
}

void PopupTile::Show() {
    if (canvasGroup) {
        canvasGroup->SetInteractable(true);
        canvasGroup->SetBlocksRaycasts(true);
    }
    Move(1, {0, 0});
}

void PopupTile::Hide() {
    // Input goes off before the fade starts, so a second tap on the fading panel does nothing.
    if (canvasGroup) {
        canvasGroup->SetInteractable(false);
        canvasGroup->SetBlocksRaycasts(false);
    }
    Move(0, DefaultPosition());
}

void PopupTile::Move(float alpha, Engine::Vector2 position) {
    // Without this, a Hide during a running Show would leave two tweens writing opposite targets.
    if (fade) fade->Kill();
    if (slide) slide->Kill();
    if (canvasGroup) {
        auto tween = Engine::UiTweens::Fade(*canvasGroup, alpha, SlideSeconds);
        tween->SetLink(Life());
        fade = tween;
    }
    if (tileTransform) {
        auto tween = Engine::Tweens::AnchorPos(*tileTransform, position, SlideSeconds);
        tween->SetLink(Life());
        slide = tween;
    }
}

}  // namespace Korvane::Delivery
