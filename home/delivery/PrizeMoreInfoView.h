/*
 * Declares a screen whose widgets and destinations are raw pointers set in the editor and whose
 * services arrive together in one struct. DashboardSetup and LobbySetup are the two ways in for
 * data, and both hand the prize texts to TextPrizesSetup. The private flags and the tick
 * subscription carry the state between these calls.
 */
#pragma once
#include <optional>
#include <vector>

#include "engine/core/Subscription.h"
#include "frame/delivery/views/AnimatedView.h"
#include "server/entity/GameInfoEntity.h"

namespace Engine {
class Button;
class IClock;
class ScrollRect;
class Text;
}  // namespace Engine
namespace Korvane::Interactor {
class IActiveGameInfoGateway;
class RetrieveUpcomingPublicGame;
}  // namespace Korvane::Interactor
namespace Korvane::Interactor::Communication::MicroServices {
class ILobbyServiceGateway;
}
namespace Korvane::Delivery::General {
class UrlButton;
}

namespace Korvane::Delivery::Views {

class UISegue;

// The prize more-info screen: the prize texts with the schedule line (from the dashboard) or, once a lobby was
// joined, a countdown to the start, which takes the player back to the lobby 5 s before it. Server texts show
// literally.
class PrizeMoreInfoView final : public AnimatedView {
public:
    static constexpr const char* ReturnWarning = "Less than 5 seconds til start. Returning to lobby";

    // Editor fields.
    UISegue* segueToDashboardView = nullptr;
    // Used by the back button once a lobby was joined, and by the countdown when the start is
    // close.
    UISegue* segueToGameLobbyView = nullptr;
    Engine::ScrollRect* scrollView = nullptr;
    Engine::Text* NextGameText = nullptr;
    // Every label in the list gets the same prize name; null entries are skipped.
    std::vector<Engine::Text*> FirstPlacePrice;
    std::vector<Engine::Text*> ConsolationPrice;
    Engine::Text* FirstPlaceDescription = nullptr;
    Engine::Text* ConsolationDescription = nullptr;
    Engine::Text* countdown = nullptr;
    General::UrlButton* TermsAndConditionsButton = nullptr;
    Engine::Button* backButton = nullptr;
    Engine::GameObject* mainDivider = nullptr;
    Engine::GameObject* consolDivider = nullptr;
    Engine::GameObject* countdownParent = nullptr;
    Engine::GameObject* nextGameBarParent = nullptr;
    Engine::GameObject* background = nullptr;

    // The view copies these pointers and does not own the services, which must stay alive while
    // the view uses them.
    struct Collaborators {
        Interactor::RetrieveUpcomingPublicGame* retrieveUpcomingPublicGame = nullptr;
        Interactor::Communication::MicroServices::ILobbyServiceGateway* lobbyServiceGateway = nullptr;
        Interactor::IActiveGameInfoGateway* activeGameInfoGateway = nullptr;
        const Engine::IClock* clock = nullptr;
    };
    void Inject(Engine::Resolver& resolve) override;
    void Setup(const Collaborators& collaborators);

    void ViewWillAppear(UIView* sourceView) override;
    void DashboardSetup(const Entity::GameInfoEntity& game);
    void LobbySetup();
    // Needs activeGameInfoGateway to be set; LobbySetup checks that before it calls this.
    void ShowCountdown();
    void TextPrizesSetup(const Entity::GameInfoEntity& game);
    void Bn_Back();

    bool IsInLobby() const { return isInLobby; }
    bool IsViewActive() const { return isViewActive; }

private:
    Collaborators c;
    // Set by the first Setup and never cleared.
    bool subscribed = false;
    // True from ViewWillAppear until an exit starts, by the button or by the countdown.
    bool isViewActive = false;
    bool isInLobby = false;
    // Holds the running tick; disposing it stops the countdown.
    Engine::Subscription countdownTicks;
};

}  // namespace Korvane::Delivery::Views
