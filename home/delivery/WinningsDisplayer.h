#pragma once
#include "engine/scene/Component.h"

namespace Engine {
class Text;
}
namespace Korvane::Interactor::Communication {
class IPrizeGateway;
}
namespace Korvane::Delivery::Views {
class ClaimWinningsView;
}

namespace Korvane::Delivery::Dashboard {

// The dashboard's won-prize banner: "CLAIM YOUR PRIZE" for a prize to claim, "CLAIM PENDING" (faded, in the
// prize label's colour) while a claim is under way, the artwork of a weekly or a contest prize, and the claim
// screen laid out for it. It pops in and bursts out; the dashboard decides when.
class WinningsDisplayer final : public Engine::Component {
public:
    static constexpr const char* ClaimPendingText = "CLAIM PENDING";
    static constexpr const char* ClaimYourPrizeText = "CLAIM YOUR PRIZE";
    static constexpr float PendingAlpha = 0.4f;

    // Editor fields.
    Engine::Text* prizeStatusText = nullptr;
    Engine::Text* winningsPrize = nullptr;
    Engine::GameObject* weeklyWinner = nullptr;
    Engine::GameObject* contestWinner = nullptr;
    Views::ClaimWinningsView* claimWinningsView = nullptr;

    void Inject(Engine::Resolver& resolve) override;
    void Setup(Interactor::Communication::IPrizeGateway& prizeGateway);

    void Show();
    void Hide();
    void UpdateWinnings();

private:
    Interactor::Communication::IPrizeGateway* prizeGateway = nullptr;
};

}  // namespace Korvane::Delivery::Dashboard
