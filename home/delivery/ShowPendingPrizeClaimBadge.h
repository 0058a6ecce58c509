#pragma once
#include <any>
#include <string_view>

#include "engine/scene/Component.h"

namespace Korvane::Interactor::Communication {
class IPrizeGateway;
class RefreshPrivateContestPrizes;
}  // namespace Korvane::Interactor::Communication

namespace Korvane::Delivery {

// Flags a prize to act on: the public badge while the dashboard offers a prize (a pending one counts), the
// private badge while a private contest's prize can be claimed. Both hide as their screen is about to appear,
// until the next answer.
class ShowPendingPrizeClaimBadge final : public Engine::Component {
public:
    // Editor fields.
    Engine::GameObject* badgeForPublic = nullptr;
    Engine::GameObject* badgeForPrivate = nullptr;

    void Inject(Engine::Resolver& resolve) override;
    void Setup(Interactor::Communication::RefreshPrivateContestPrizes* privatePrizes,
               Interactor::Communication::IPrizeGateway* prizeGateway);

    void OnMessage(std::string_view message, const std::any& argument) override;
    void OnParentedViewWillAppear();

private:
    Interactor::Communication::IPrizeGateway* prizeGateway = nullptr;
};

}  // namespace Korvane::Delivery
