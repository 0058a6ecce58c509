/*
 * Turns a press of the button on the same object into a reminder for the active game's main prize,
 * confirmed by a toast. Start connects the press to Remember, which reads the game at that moment,
 * so a change of game after Setup is followed.
 */
#include "telemetry/delivery/RememberPrizeDetailsButton.h"

#include "engine/core/Resolver.h"
#include "engine/ui/Button.h"
#include "frame/interactor/IShowToast.h"
#include "server/gateway/IActiveGameInfoGateway.h"
#include "telemetry/interactor/CreateNotificationToRememberPrizeDetails.h"

namespace Korvane::Delivery::Game {

void RememberPrizeDetailsButton::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Interactor::Communication::CreateNotificationToRememberPrizeDetails>(),
          resolve.Get<Interactor::IShowToast>(), resolve.Get<Interactor::IActiveGameInfoGateway>());
}

void RememberPrizeDetailsButton::Setup(Interactor::Communication::CreateNotificationToRememberPrizeDetails& remind,
                                       Interactor::IShowToast& toast, Interactor::IActiveGameInfoGateway& active) {
    reminder = &remind;
    showToast = &toast;
    activeGame = &active;
}

void RememberPrizeDetailsButton::Start() {
    if (auto* button = GetComponent<Engine::Button>()) {
        button->OnClick().Subscribe(Life().Guard([this](const Engine::Unit&) { Remember(); }));
    }
}

void RememberPrizeDetailsButton::Remember() {
    // A press before Setup finds null pointers and does nothing.
    if (!reminder || !activeGame) return;
    const auto& game = activeGame->Game();
    // Without an active contest with a main prize there is nothing to remember.
    if (!game || !game->MainPrize()) return;
    reminder->Create(game->MainPrize()->MoreInfoUrl(), game->MainPrize()->Description());
    // The toast is optional: without it the reminder is still created. It follows Create directly
    // and does not depend on any result.
    if (showToast) showToast->Show(true, std::string(SavedText));
}

}  // namespace Korvane::Delivery::Game
