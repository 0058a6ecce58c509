#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Observable.h"
#include "frame/entity/MoveType.h"
#include "server/entity/MatchContextData.h"

namespace Korvane::Interactor::Communication::MicroServices {

// The battles of the player's contest over the game hub, seen from the local player, and what the player sends.
class IMatchServiceGateway {
public:
    using MatchContextData = Gateway::Communication::MicroServices::MatchContextData;
    virtual ~IMatchServiceGateway() = default;

    virtual const Engine::Observable<MatchContextData>& OnMatchFound() const = 0;
    // Each "MatchStateChange": the battle's new state and result.
    virtual const Engine::Observable<MatchContextData>& OnMatchStateChanged() const = 0;
    // After OnMatchStateChanged, when the local player must decide on an extra life.
    virtual const Engine::Observable<uint32_t>& OnNeedAskForGoldenLife() const = 0;
    // A status-1 reply to "move" or "nextMatch".
    virtual const Engine::Observable<uint32_t>& OnMoveSent() const = 0;
    // The error of a failed "move" or "nextMatch".
    virtual const Engine::Observable<std::string>& OnErrorReceived() const = 0;
    // The player won a place: "1st" on "Winner"; "3rd", "4th" or "5th" from a prize notification.
    virtual const Engine::Observable<std::string>& OnFullPoolGameWon() const = 0;
    // The player is out: "GameOver", or a prize notification that names no position.
    virtual const Engine::Observable<uint32_t>& OnGameEliminated() const = 0;
    virtual int32_t MatchesPlayed() const = 0;
    virtual int32_t VictoriesHad() const = 0;

    // Remembers the move to send when the battle countdown has run out (Na clears it); sends nothing.
    virtual void SetMoveToSendWhenCountdownFinished(Entity::Gameplay::MoveType move) = 0;
    // "nextMatch" for the contest of the last battle, or for `gameIdToOverride` when given.
    virtual void SendReadyForNextMatch(const std::optional<std::string>& gameIdToOverride) = 0;
    // "move" with the remembered move ("N/A" when none).
    virtual void SendSetMove() = 0;
    // The extra-life decision; a reply with another status than 1 calls neither callback.
    virtual void SendRedeemGoldenLife(std::function<void()> onSuccess, std::function<void(const std::string&)> onError) = 0;
    virtual void SendDeniedToRedeemGoldenLife(std::function<void()> onSuccess,
                                              std::function<void(const std::string&)> onError) = 0;
};

}  // namespace Korvane::Interactor::Communication::MicroServices
