/*
 * Keeps the prize banner in step with the prize gateway. Each change signal runs UpdateWinnings,
 * which hides the banner when no prize is actionable and otherwise sets its label, artwork and
 * claim screen. It never calls Show, so bringing a hidden banner back is left to the owner.
 */
#include "home/delivery/WinningsDisplayer.h"

#include "engine/core/Resolver.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "home/delivery/ClaimWinningsView.h"
#include "home/interactor/IPrizeGateway.h"

namespace Korvane::Delivery::Dashboard {

void WinningsDisplayer::Inject(Engine::Resolver& resolve) {
    if (auto* gateway = resolve.TryGet<Interactor::Communication::IPrizeGateway>()) Setup(*gateway);
}

void WinningsDisplayer::Setup(Interactor::Communication::IPrizeGateway& gateway) {
    prizeGateway = &gateway;
    // Scale 0 keeps the banner out of sight until Show grows it.
    GetTransform().SetLocalScale({0, 0, 0});
    prizeGateway->OnPrizesChanged().Subscribe(Life().Guard([this](uint32_t) { UpdateWinnings(); }));
}

void WinningsDisplayer::Show() {
    Object().SetActive(true);
    // A burst still running from Hide would otherwise switch the object off just after it was
    // shown.
    Engine::Tweens::KillTweensOf(this);
    GetTransform().SetLocalScale({0, 0, 0});
    auto grow = Engine::Tweens::Scale(GetTransform(), 1.0f, 0.9);
    grow->SetEase(Engine::Ease::OutElastic);
    Engine::Tweens::Linked(grow, *this);
}

void WinningsDisplayer::Hide() {
    if (!Object().ActiveSelf()) return;
    Engine::Tweens::KillTweensOf(this);
    // Ends at three times full size; Show starts from 0 again, so the leftover scale does not
    // matter.
    auto burst = Engine::Tweens::Scale(GetTransform(), 3.0f, 0.5);
    burst->SetEase(Engine::Ease::OutQuad);
    burst->OnComplete(Life().Guard([this] { Object().SetActive(false); }));
    Engine::Tweens::Linked(burst, *this);
}

void WinningsDisplayer::UpdateWinnings() {
    auto prize = prizeGateway ? prizeGateway->ActionablePrize() : nullptr;
    if (!prize) {
        Hide();
        return;
    }
    if (prizeStatusText) {
        if (prize->GetStatus() == Entity::Status::Pending) {
            prizeStatusText->SetText(ClaimPendingText);
            // White stands in when no prize label is set.
            const Engine::Color colour = winningsPrize ? winningsPrize->GetColor() : Engine::Color::White();
            prizeStatusText->SetColor(colour.WithAlpha(PendingAlpha));
        } else {
            prizeStatusText->SetText(ClaimYourPrizeText);
            prizeStatusText->SetColor(Engine::Color::White());
        }
    }
    const bool weekly = prize->IsLeaderboardPrize();
    if (weeklyWinner) weeklyWinner->SetActive(weekly);
    if (contestWinner) contestWinner->SetActive(!weekly);
    if (claimWinningsView) claimWinningsView->SetupView(weekly);
}

}  // namespace Korvane::Delivery::Dashboard
