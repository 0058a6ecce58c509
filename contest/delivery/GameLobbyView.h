#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Subscription.h"
#include "engine/core/DateTime.h"
#include "engine/core/IClock.h"
#include "frame/delivery/views/AnimatedView.h"
#include "frame/entity/SoundClip.h"
#include "server/entity/GameInfoEntity.h"

namespace Engine {
class Button;
class GameObject;
class IPreferences;
class Image;
class Text;
}  // namespace Engine
namespace Korvane::Entity {
struct AudioGameConfig;
}
namespace Korvane::Gateway {
class ICheckConnectionGateway;
}
namespace Korvane::Gateway::Communication::MicroServices {
class GameHubGateway;
}
namespace Korvane::Interactor {
class IActiveGameInfoGateway;
class IPlayAudio;
class IShowDialog;
class DetectApplicationEvents;
class GetGameMedia;
class RecoverLobbyOrGameState;
class RecoverStateOnConnectionLost;
}  // namespace Korvane::Interactor
namespace Korvane::Interactor::Communication {
class IGetGameStatus;
}
namespace Korvane::Interactor::Communication::MicroServices {
class ILobbyServiceGateway;
class IMatchServiceGateway;
class INotificationServiceGateway;
}  // namespace Korvane::Interactor::Communication::MicroServices
namespace Korvane::Interactor::Game {
class DetectGameInactivity;
class RecoverRejoinGameDataLocally;
}  // namespace Korvane::Interactor::Game
namespace Korvane::Interactor::Tracking {
class IReportEvent;
}

namespace Korvane::Delivery::Game {

// The contest's lobby: the player waits here from joining until the start. It shows the contest's pictures and
// prizes and the countdown to the start, plays the lobby's cues, connects the game hub for the contest (each
// connection invokes "Join") and moves to the battle screen on "Game started" or the first "MatchFound". A
// contest restored after the app was killed resumes through here: the first connection checks the contest's
// status and repairs the screen.
class GameLobbyView final : public Views::AnimatedView {
public:
    using SceneLoad = std::function<void(std::string_view sceneName)>;
    static constexpr const char* DashboardSceneName = "Dashboard";
    static constexpr const char* NoCountdownText = "-- : --";
    static constexpr const char* LastSecondText = "00:00";
    static constexpr int HurryUpSeconds = 19;
    static constexpr double CountdownEndingSeconds = 10.5;
    static constexpr float CountdownEndingFadeSpeed = 0.04f;
    // The fade speed divides by the seconds left to the start; a frame after the start would divide by zero or
    // less, so the seconds are taken as at least this.
    static constexpr float LeastSecondsLeftForFade = 0.1f;
    static constexpr double GetReadySeconds = 0.4;
    static constexpr const char* GameEndedTitle = "The game has now ended";
    static constexpr const char* GameEndedMessage = "Good luck for the next game!";
    static constexpr const char* GameEndedButton = "Ok";

    struct Collaborators {
        Interactor::IPlayAudio* playAudio = nullptr;
        const Entity::AudioGameConfig* audio = nullptr;
        Interactor::IActiveGameInfoGateway* activeGame = nullptr;
        Interactor::IShowDialog* showDialog = nullptr;
        Interactor::Communication::MicroServices::INotificationServiceGateway* notifications = nullptr;
        Gateway::Communication::MicroServices::GameHubGateway* gameHub = nullptr;
        Interactor::Communication::MicroServices::ILobbyServiceGateway* lobby = nullptr;
        Interactor::Communication::MicroServices::IMatchServiceGateway* match = nullptr;
        Interactor::RecoverLobbyOrGameState* recoverLobbyOrGameState = nullptr;
        Interactor::Game::RecoverRejoinGameDataLocally* recoverRejoinGameData = nullptr;
        Interactor::Communication::IGetGameStatus* getGameStatus = nullptr;
        Interactor::Tracking::IReportEvent* reportEvent = nullptr;
        Gateway::ICheckConnectionGateway* checkConnection = nullptr;
        Interactor::DetectApplicationEvents* detectApplicationEvents = nullptr;
        Interactor::Game::DetectGameInactivity* detectGameInactivity = nullptr;
        Interactor::GetGameMedia* getGameMedia = nullptr;
        Interactor::RecoverStateOnConnectionLost* recoverStateOnConnectionLost = nullptr;
        Engine::IPreferences* preferences = nullptr;
        const Engine::IClock* clock = nullptr;
        // Empty: the current scene manager loads the scene in place of the current one.
        SceneLoad loadScene;
        // The battle's tension overlay starts its heart-beat count again; empty until the overlay is bound.
        std::function<void()> resetTensionCounter;
    };

    // Editor fields.
    Views::UISegue* segueToGame = nullptr;
    Views::UISegue* segueToEliminated = nullptr;
    Engine::Text* countdown = nullptr;
    std::vector<Engine::Text*> mainPrize;
    Engine::Text* consolationPrize = nullptr;
    Engine::Text* finalFiveLabelText = nullptr;
    Engine::Image* backgroundImage = nullptr;
    Engine::Image* foregroundImage = nullptr;
    Engine::Button* detailsButton = nullptr;
    Engine::GameObject* countdownParent = nullptr;
    Engine::GameObject* getReadyParent = nullptr;
    // The prize-details panel: filled for the lobby once when the screen is created, faded in by the details
    // button. Set by the scene data; empty while the screen has no panel.
    std::function<void(const Entity::GameInfoEntity& game)> setupPrizeDetails;
    std::function<void()> fadeInPrizeDetails;

    void Inject(Engine::Resolver& resolve) override;
    void Setup(Collaborators collaborators);

    void ViewAppeared() override;

    bool WasJoinedToAGame() const { return wasJoinedToAGame; }
    bool HasShownMatchView() const { return hasShownMatchView; }
    bool IsCashGame() const { return isCashGame; }
    bool IsInDisconnectFromLobby() const { return isInDisconnectFromLobby; }
    // Running per-frame streams: at most one each.
    bool IsCountdownRunning() const { return countdownRunning; }
    bool IsCountdownEndingRunning() const { return countdownEndingRunning; }

protected:
    void Awake() override;

private:
    const std::optional<Entity::GameInfoEntity>& Game() const;
    std::string TenantPrefix() const;
    void PrepareUi();
    void SetupViewImages();
    void SetupPrizes();
    void ShowPrizeNames();
    void JoinGame();
    void JoinLobby();
    void LoadOnGameHubConnected();
    void CheckStatusInGameAndForceResolveUi();
    void ShowCountdown();
    void CountdownFrame(Engine::DateTime target);
    void PlayCountdownEnding();
    void AnimateToGetReady();
    void GoToGameView();
    void LeaveGameLobby();
    void ResetAndReboot();
    void Play(const Entity::SoundClipPtr& clip);
    void StopCountdown();
    void StopCountdownEnding();
    std::string RecoveryData() const;

    Collaborators c;
    bool wasJoinedToAGame = false;
    bool hasShownMatchView = false;
    bool isCashGame = false;
    bool hadDone30SecTimeFx = false;
    bool hasPlayedCountdownshown = false;
    bool isCountdownEnding = false;
    bool isInDisconnectFromLobby = false;
    bool countdownRunning = false;
    bool countdownEndingRunning = false;
    Engine::Subscription countdownStream;
    Engine::Subscription countdownEndingStream;
    Engine::Subscription focusWait;
    Engine::Subscription focusConnectedWait;
    Engine::CompositeDisposable disposablesWhenGoToGameView;
    Engine::CompositeDisposable subscriptions;
};

}  // namespace Korvane::Delivery::Game
