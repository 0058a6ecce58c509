/*
 * Declares the gateway that keeps the state of the current battle between server messages and the
 * player's actions. Incoming handlers write the record, the counts and the time of the last found
 * battle; the senders read them. Results reach the outside through observables, except for the
 * golden-life calls, which take callbacks. The expected order is Inject or Setup, then Initialize,
 * then sending.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/IClock.h"
#include "engine/core/Initializable.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resolver.h"
#include "engine/core/Subject.h"
#include "engine/core/DateTime.h"
#include "server/entity/MatchChangedData.h"
#include "server/entity/MessageData.h"
#include "server/gateway/IMatchServiceGateway.h"

namespace Korvane::Interactor::Tracking {
class IReportEvent;
}
namespace Korvane::Interactor::Communication {
class GetCurrentMatchInfoWhenReconnectedToGameHubWhileInAMatch;
}
namespace Korvane::Interactor::Communication::MicroServices {
class INotificationServiceGateway;
}
namespace Korvane::Gateway {
class IUserGateway;
}

namespace Korvane::Gateway::Communication::MicroServices {

// A forward declaration is enough here, because the header uses the type only by pointer and
// reference.
class GameHubGateway;

// The battles of the player's contest: turns "MatchFound", "MatchStateChange", "Winner", "GameOver" and the prize
// notifications into signals seen from the local player, and sends the move, the readiness for the next battle
// and the extra-life decision. Log lines carry "[Match] ".
class MatchServiceGateway final : public Interactor::Communication::MicroServices::IMatchServiceGateway,
                                  public Engine::Initializable,
                                  public Engine::Disposable {
public:
    using ReconnectedMatchInfo = Interactor::Communication::GetCurrentMatchInfoWhenReconnectedToGameHubWhileInAMatch;

    void Inject(Engine::Resolver& resolve);
    // The reconnection source may be null; the other arguments are references and therefore
    // required.
    void Setup(IUserGateway& userGateway, GameHubGateway& gameHubGateway,
               Interactor::Communication::MicroServices::INotificationServiceGateway& notificationGateway,
               Interactor::Tracking::IReportEvent& reportEvent, ReconnectedMatchInfo* reconnectedMatchInfo,
               const Engine::IClock& clock);
    void Initialize() override;
    // Ends the incoming subscriptions only. The stored record and move are kept.
    void Dispose() override { disposables.Dispose(); }

    // These return the subjects as const Observables, which leaves raising the signals to this
    // class.
    const Engine::Observable<MatchContextData>& OnMatchFound() const override { return matchFound; }
    const Engine::Observable<MatchContextData>& OnMatchStateChanged() const override { return matchStateChanged; }
    const Engine::Observable<uint32_t>& OnNeedAskForGoldenLife() const override { return needAskForGoldenLife; }
    const Engine::Observable<uint32_t>& OnMoveSent() const override { return moveSent; }
    const Engine::Observable<std::string>& OnErrorReceived() const override { return errorReceived; }
    const Engine::Observable<std::string>& OnFullPoolGameWon() const override { return fullPoolGameWon; }
    const Engine::Observable<uint32_t>& OnGameEliminated() const override { return gameEliminated; }
    // Both counts come from the latest battle message that could be read and are 0 before the
    // first one.
    int32_t MatchesPlayed() const override { return matches; }
    int32_t VictoriesHad() const override { return victories; }

    // Only stores the choice. Nothing reaches the server until SendSetMove, so a later call before
    // that simply replaces the move.
    void SetMoveToSendWhenCountdownFinished(Entity::Gameplay::MoveType move) override;
    // Pass nullopt to use the contest of the current battle.
    void SendReadyForNextMatch(const std::optional<std::string>& gameIdToOverride) override;
    void SendSetMove() override;
    // Either callback may be empty. onError can run before this call returns, when there is no
    // record or no hub.
    void SendRedeemGoldenLife(std::function<void()> onSuccess, std::function<void(const std::string&)> onError) override;
    void SendDeniedToRedeemGoldenLife(std::function<void()> onSuccess,
                                      std::function<void(const std::string&)> onError) override;

    // The battle seen from `playerId` (see MatchContextData::SetRelativeData).
    static void SetRelativeData(MatchContextData& matchContext, std::string_view playerId);

    // Empty until the first readable battle message or reconnection. The reference follows later
    // updates, so copy the value if it has to stay the same.
    const std::optional<MatchChangedData>& CurrentMatchContext() const { return currentMatchContext; }
    Entity::Gameplay::MoveType MoveSetToSend() const { return moveSetToSend; }

    // "yyyy-MM-ddTHH:mm:ss.fffffffZ", the device time of the move's correlation event.
    static std::string DeviceTimeText(Entity::DateTime utc);

private:
    void HandleMessage(const MessageData& message);
    void HandleMatchChanged(const MessageData& message);
    void HandlePrize(const std::optional<std::string>& message);
    void HandleReconnectedMatch(const MatchContextData& context);
    void SendGoldenLifeDecision(const char* method, const char* logText, const char* reportText,
                                std::function<void()> onSuccess, std::function<void(const std::string&)> onError);
    std::string LocalPlayerId() const;
    Engine::Guid LocalPlayerGuid() const;

    // Not owned, and null until Setup has run. Only reconnectedMatchInfo may remain null after
    // that.
    IUserGateway* userGateway = nullptr;
    GameHubGateway* gameHubGateway = nullptr;
    Interactor::Communication::MicroServices::INotificationServiceGateway* notificationGateway = nullptr;
    Interactor::Tracking::IReportEvent* reportEvent = nullptr;
    ReconnectedMatchInfo* reconnectedMatchInfo = nullptr;
    const Engine::IClock* clock = nullptr;

    Engine::Subject<std::string> errorReceived;
    Engine::Subject<MatchContextData> matchFound;
    Engine::Subject<MatchContextData> matchStateChanged;
    // The uint32_t signals are raised with 0 in this class; the event matters, not the number.
    Engine::Subject<uint32_t> needAskForGoldenLife;
    Engine::Subject<uint32_t> moveSent;
    Engine::Subject<std::string> fullPoolGameWon;
    Engine::Subject<uint32_t> gameEliminated;
    int32_t matches = 0;
    int32_t victories = 0;
    Engine::CompositeDisposable disposables;
    // Na until a move is chosen. Sending does not reset it, so the value holds until the next
    // SetMoveToSendWhenCountdownFinished.
    Entity::Gameplay::MoveType moveSetToSend = Entity::Gameplay::MoveType::Na;
    // Written by HandleMatchChanged as a whole, and by HandleReconnectedMatch either as a whole or
    // in the match id alone.
    std::optional<MatchChangedData> currentMatchContext;
    // Empty before the first "MatchFound", in which case the move's timing is reported as zero.
    std::optional<Engine::UtcTime> lastMatchFoundTime;  // local clock
    // Wraps the hub callbacks that outlast a send. As the last member it is destroyed first, ahead
    // of the subjects those callbacks raise.
    Engine::Lifetime life;
};

}  // namespace Korvane::Gateway::Communication::MicroServices
