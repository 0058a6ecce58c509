#pragma once
#include <functional>

#include "frame/delivery/views/AnimatedView.h"

namespace Engine {
class Button;
class PageSnapScrollView;
class RawImage;
class SceneManager;
}  // namespace Engine
namespace Korvane::Entity {
class AudioConfig;
}
namespace Korvane::Gateway {
class IAvatarGateway;
}
namespace Korvane::Interactor {
class IPlayAudio;
class IShowToast;
class RetrieveUpcomingPublicGame;
}  // namespace Korvane::Interactor
namespace Korvane::Interactor::Game {
class JoinPublicGame;
}
namespace Korvane::Interactor::Communication {
class IPrizeGateway;
}
namespace Korvane::Interactor::Communication::MicroServices {
class INotificationServiceGateway;
}
namespace Korvane::Interactor::Tracking {
class IReportEvent;
}
namespace Korvane::Delivery::Dashboard {
class LiveGameDisplayer;
class WinningsDisplayer;
}  // namespace Korvane::Delivery::Dashboard

namespace Korvane::Delivery::Views {

class IShowBackgroundHands;
class PrizeWonView;
class UISegue;

// The home screen of a signed-in player: the page strip of the home (contests 0, walls 1, settings 2,
// profile 3), the avatar, the greeting after a registration, the weekly-prize screen offered once per load of
// the scene, the won-prize banner, and the move into the contest scene once a public contest was joined. The
// display stays awake while it shows.
class DashboardView final : public AnimatedView {
public:
    static constexpr const char* WelcomeText = "Welcome to Korvane!";
    static constexpr const char* GameSceneName = "Game";
    static constexpr double NavScrollDelaySeconds = 0.25;
    static constexpr double AfterAnimateInSeconds = 1;

    // Process-wide: greet a new player at the next appearance (the registration screen sets it).
    static inline bool displayWelcome = false;

    // Editor fields.
    PrizeWonView* prizeWon = nullptr;
    Engine::RawImage* avatar = nullptr;
    Dashboard::LiveGameDisplayer* liveGameDisplayer = nullptr;
    UISegue* segueToClaimWinnings = nullptr;
    UISegue* segueToPrizeWon = nullptr;
    Dashboard::WinningsDisplayer* winnings = nullptr;
    Engine::Button* joinLiveGameButton = nullptr;
    Engine::Button* playerPositionButton = nullptr;
    Engine::PageSnapScrollView* navScroll = nullptr;

    struct Collaborators {
        Gateway::IAvatarGateway* avatarGateway = nullptr;
        Interactor::Communication::IPrizeGateway* prizeGateway = nullptr;
        IShowBackgroundHands* showBackgroundHands = nullptr;
        Interactor::IShowToast* showToast = nullptr;
        Interactor::Communication::MicroServices::INotificationServiceGateway* notificationServiceGateway = nullptr;
        Interactor::Tracking::IReportEvent* reportEvent = nullptr;
        const Entity::AudioConfig* audioConfig = nullptr;
        Interactor::IPlayAudio* playAudio = nullptr;
        Interactor::Game::JoinPublicGame* joinPublicGame = nullptr;
        Interactor::RetrieveUpcomingPublicGame* retrieveUpcomingPublicGame = nullptr;
        // Clears the stored private-contest markers before a public contest is entered (the private-contest
        // join use case owns them).
        std::function<void()> resetPrivateGameDataForRecovery;
        // Loads the contest scene in place of the loaded ones; none: the scene manager of the running loop.
        std::function<void(const char* scene)> loadScene;
    };

    void Inject(Engine::Resolver& resolve) override;
    void Setup(const Collaborators& collaborators);

    void OnClickJoinPublicGame();
    void GoToNavScrollSection(int section);
    void AnimateUiOutToShowPrizeView() { AnimateOut(); }
    void AnimateUiInToShowPrizeView() { AnimateIn(); }
    void BnClaimWinnings();
    void RefreshAvatar();
    void GoToPrizeWon();
    void AutoRefreshUserWinnings();
    void ShowPossibleWinnings();
    void JoinIncomingPublicGameAndGoToLobby();

    void ViewWillAppear(UIView* sourceView) override;
    void ViewAppeared() override;
    void ViewWillDisappear() override;
    void ViewDisappeared(UIView* targetView) override;
    void AnimateIn() override;
    void AnimateOut() override;

    bool IsAnimatingOut() const { return isAnimatingOut; }
    bool ShownPrizeOncePerStart() const { return shownPrizeOncePerStart; }

protected:
    void Awake() override;

private:
    void Initialize();

    Collaborators c;
    bool initialized = false;
    bool shownPrizeOncePerStart = false;
    bool isAnimatingOut = false;
    bool followsPrizeChanges = false;
    bool gameSceneRequested = false;
};

}  // namespace Korvane::Delivery::Views
