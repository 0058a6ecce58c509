#pragma once
#include "engine/scene/Component.h"

namespace Korvane::Interactor {
class IActiveGameInfoGateway;
class IShowToast;
}  // namespace Korvane::Interactor
namespace Korvane::Interactor::Communication {
class CreateNotificationToRememberPrizeDetails;
}

namespace Korvane::Delivery::Game {

// A button of the contest scene that schedules the reminder of the active contest's main prize.
class RememberPrizeDetailsButton final : public Engine::Component {
public:
    static constexpr const char* SavedText = "Prize saved. You will be notified after the game.";

    void Inject(Engine::Resolver& resolve) override;
    void Setup(Interactor::Communication::CreateNotificationToRememberPrizeDetails& reminder,
               Interactor::IShowToast& showToast, Interactor::IActiveGameInfoGateway& activeGame);

    void Remember();

protected:
    void Start() override;

private:
    Interactor::Communication::CreateNotificationToRememberPrizeDetails* reminder = nullptr;
    Interactor::IShowToast* showToast = nullptr;
    Interactor::IActiveGameInfoGateway* activeGame = nullptr;
};

}  // namespace Korvane::Delivery::Game
