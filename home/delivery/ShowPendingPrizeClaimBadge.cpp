/*
 * Turns two badges on and off as prizes change. Setup attaches one handler per badge to its own
 * event source, and OnMessage turns the parent view's will-appear message into a reset of both.
 */
#include "home/delivery/ShowPendingPrizeClaimBadge.h"

#include "engine/core/Resolver.h"
#include "engine/scene/GameObject.h"
#include "frame/delivery/views/UIView.h"
#include "home/interactor/IPrizeGateway.h"
#include "home/interactor/RefreshPrivateContestPrizes.h"

namespace Korvane::Delivery {

void ShowPendingPrizeClaimBadge::Inject(Engine::Resolver& resolve) {
    Setup(resolve.TryGet<Interactor::Communication::RefreshPrivateContestPrizes>(),
          resolve.TryGet<Interactor::Communication::IPrizeGateway>());
}

void ShowPendingPrizeClaimBadge::Setup(Interactor::Communication::RefreshPrivateContestPrizes* privatePrizes,
                                       Interactor::Communication::IPrizeGateway* gateway) {
    // Stored before subscribing, because the public handler reads the gateway from this member
    // when the event fires.
    prizeGateway = gateway;
    if (privatePrizes) {
        privatePrizes->OnPrivatePrizesChanged().Subscribe(
            Life().Guard([this](const std::shared_ptr<Entity::Prize>& prize) {
                // The event carries the prize itself, and null switches the badge off.
                if (badgeForPrivate) badgeForPrivate->SetActive(prize != nullptr);
            }));
    }
    if (prizeGateway) {
        prizeGateway->OnPrizesChanged().Subscribe(Life().Guard([this](uint32_t) {
            // The number in the event is ignored: the gateway is asked for the prize to act on,
            // and the badge follows that answer.
            if (badgeForPublic) badgeForPublic->SetActive(prizeGateway->ActionablePrize() != nullptr);
        }));
    }
}

void ShowPendingPrizeClaimBadge::OnMessage(std::string_view message, const std::any&) {
    if (message == Views::UIView::WillAppearMessage) OnParentedViewWillAppear();
}

void ShowPendingPrizeClaimBadge::OnParentedViewWillAppear() {
    if (badgeForPublic) badgeForPublic->SetActive(false);
    if (badgeForPrivate) badgeForPrivate->SetActive(false);
}

}  // namespace Korvane::Delivery
