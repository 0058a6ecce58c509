/*
 * Declares the battle screen as one view that owns the whole course of a contest's battles.
 * Services come in as a bundle of pointers through Inject or Setup, scene objects through the
 * public editor fields. The public Show and SetView methods take the match context or start the
 * waiting state, and the private ones split that work into countdown, reveal, banner and ending.
 * These steps share the countdown value, the pause time, the result tween and the subscriptions
 * kept at the end of the class.
 */
#pragma once
#include <optional>
#include <vector>

#include "engine/core/IClock.h"
#include "engine/core/Subscription.h"
#include "engine/tween/Tween.h"
#include "frame/delivery/views/AnimatedView.h"
#include "server/entity/MatchContextData.h"

namespace Engine {
// Declarations are enough here because the header uses these types only through pointers, so the
// files that include it don't depend on their full definitions.
class CanvasGroup;
class Disposable;
class GameObject;
class Text;
}  // namespace Engine

namespace Korvane::Entity {
struct AudioGameConfig;
}
namespace Korvane::Interactor {
class DetectApplicationEvents;
class IActiveGameInfoGateway;
class IPlayAudio;
class IShowToast;
class RecoverLobbyOrGameState;
}  // namespace Korvane::Interactor
namespace Korvane::Interactor::Communication::MicroServices {
class IMatchServiceGateway;
}
namespace Korvane::Interactor::Tracking {
class IReportEvent;
}
namespace Korvane::Interactor::Game {
class DetectPlayerLivesLocally;
class DetectPrematureMatchResolved;
class IShowStatus;
}  // namespace Korvane::Interactor::Game
namespace Korvane::Gateway {
class ICheckConnectionGateway;
class IUserGateway;
}  // namespace Korvane::Gateway

namespace Korvane::Delivery::Views {
class UISegue;
}

namespace Korvane::Delivery::Game {

class BattleMovesDisplayer;
class HandAnimator;
class HistoryDisplayer;
class OpponentDisplayer;
class PlayerStatsDisplayer;

// The battle screen: waits for an opponent, counts each battle down from 7, sends the picked hand 8 s after the
// battle was found, reveals both hands and the result, asks for the next battle, and at the end of the contest
// clears it, closes the game hub and moves to the won or the eliminated screen.
class GameMatchView final : public Views::AnimatedView {
public:
    using MatchContextData = Gateway::Communication::MicroServices::MatchContextData;
    static constexpr int BattleSeconds = 7;
    // The two result steps add up to 3.5 + 0.5 = 4 s, and a banner stay with a fade on either side
    // also comes to 0.3 + 3.4 + 0.3 = 4 s. Changing one set alone moves it out of step with the
    // other.
    static constexpr double ResultFirstSeconds = 3.5;
    static constexpr double ResultSecondSeconds = 0.5;
    static constexpr double BannerFadeSeconds = 0.3;
    static constexpr double BannerStaySeconds = 3.4;
    static constexpr float OpponentInactiveSeconds = 4;
    static constexpr double LocalFinishDelaySeconds = 1;
    static constexpr const char* NotKnownError = "Error 48";

    // Editor fields.
    Views::UISegue* segueToVictory = nullptr;
    Views::UISegue* segueToEliminated = nullptr;
    HandAnimator* playerHand = nullptr;
    HandAnimator* opponentHand = nullptr;
    HistoryDisplayer* playerMoves = nullptr;
    HistoryDisplayer* opponentMoves = nullptr;
    Engine::CanvasGroup* victoryText = nullptr;
    Engine::CanvasGroup* drawText = nullptr;
    Engine::CanvasGroup* loseText = nullptr;
    Engine::Text* battleCountdown = nullptr;
    OpponentDisplayer* opponentDisplayer = nullptr;
    BattleMovesDisplayer* battleMovesDisplayer = nullptr;
    PlayerStatsDisplayer* playerStatsDisplayer = nullptr;
    Engine::GameObject* panelNotMoveSentMessage = nullptr;

    // Raw pointers that default to null: the struct frees nothing, so whoever supplies the objects
    // must keep them alive while the view uses them.
    struct Collaborators {
        Interactor::Game::IShowStatus* showStatus = nullptr;
        const Entity::AudioGameConfig* audioGameConfig = nullptr;
        Interactor::IPlayAudio* playAudio = nullptr;
        Gateway::IUserGateway* userGateway = nullptr;
        Interactor::IShowToast* showToast = nullptr;
        // Held only as a Disposable, so the view can end the hub connection but not send anything
        // through it.
        Engine::Disposable* gameHubGateway = nullptr;
        Interactor::Communication::MicroServices::IMatchServiceGateway* match = nullptr;
        Interactor::Game::DetectPlayerLivesLocally* detectPlayerLivesLocally = nullptr;
        Gateway::ICheckConnectionGateway* checkConnection = nullptr;
        Interactor::RecoverLobbyOrGameState* recoverLobbyOrGameState = nullptr;
        Interactor::Tracking::IReportEvent* reportEvent = nullptr;
        Interactor::DetectApplicationEvents* detectApplicationEvents = nullptr;
        Interactor::IActiveGameInfoGateway* activeGameInfo = nullptr;
        Interactor::Game::DetectPrematureMatchResolved* detectPrematureMatchResolved = nullptr;
    };
    void Inject(Engine::Resolver& resolve) override;
    // Takes the finished bundle directly, so the view can be given its services without a
    // resolver.
    void Setup(const Collaborators& found);

    void ViewAppeared() override;

    // The remaining time may hold a fraction of a second, while StartBattleCountdown takes whole
    // seconds.
    void SetViewFromReconnectedWhileInMatch(MatchContextData match, float remainingSecondsCountdown);
    // Searching for an opponent is the general waiting state with its timer switched on.
    void SetViewForFindingOpponent() { ShowAwaitingBattle(true); }

    void ShowNewBattle(const MatchContextData& context);
    void ShowBattleResult(const MatchContextData& context);
    void OnAppLostFocus();
    void OnAppGainedFocus();

    int32_t CountDownCurrentValue() const { return countDownCurrentValue; }
    bool IsFullGameFinished() const { return isFullGameFinished; }
    bool CountdownShown() const;

protected:
    void Awake() override;
    void Update() override;

private:
    void Bind();
    void ShowAwaitingBattle(bool withTimer);
    void CancelBattleTimers();
    void StartBattleCountdown(int seconds, bool isFromReconnected);
    void Tick();
    void ShowCountdownValue(bool punch);
    void ClearAllMatchResultTexts();
    static void ClearMatchResultText(Engine::CanvasGroup* banner);
    void RevealHands(const MatchContextData& context);
    void CheckAndReportNotKnownResult(const MatchContextData& context);
    void ShowBanner(Engine::CanvasGroup* banner);
    void ShowEliminated();
    void ShowWon();
    // The segue and the action name are arguments, so one ending can serve both the victory and
    // the eliminated screen.
    void EndContest(Views::UISegue* segue, const char* action);
    void HideOpponentInactive();
    void SetNotSentNotice(bool shown);
    void SetCountdownShown(bool shown);
    int HandType() const;

    Collaborators collaborators;
    std::vector<Engine::Subscription> uiStreams;
    int32_t countDownCurrentValue = 0;
    // Empty means that no pause start is held, which a default time could not be told apart from.
    std::optional<Engine::UtcTime> startPauseTime;
    // The handle is kept so that a running sequence can still be reached and stopped before it
    // completes.
    Engine::TweenPtr resultSequence;
    Engine::CanvasGroup* resultBanner = nullptr;
    bool isFullGameFinished = false;
    // Held apart from uiStreams, so each of these can be replaced or dropped without touching the
    // button and gateway streams.
    Engine::Subscription showBattleResultStream1;
    Engine::Subscription showBattleResultStream2;
    Engine::Subscription opponentInactiveHide;
    Engine::Subscription localFinish;
    bool bound = false;
};

}  // namespace Korvane::Delivery::Game
