#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/IClock.h"
#include "server/entity/GameInfoEntity.h"

namespace Korvane::Gateway {

// The rule checks every subsystem applies to a contest. The yes/no checks answer no for none; times compare
// with the given clock's UTC time, so the device's zone never matters.
class GameEntityOperations {
public:
    using Game = std::optional<Entity::GameInfoEntity>;

    // A record is present and its id is not empty.
    static bool IsValid(const Game& game) { return game && IsValid(*game); }
    static bool IsValid(const Entity::GameInfoEntity& game);
    // Valid, and its lobby's id is not empty.
    static bool HasValidLobbyId(const Game& game) { return game && HasValidLobbyId(*game); }
    static bool HasValidLobbyId(const Entity::GameInfoEntity& game);
    // The start minus the lobby duration.
    static Entity::DateTime GetTimeWhenLobbyOpen(const Entity::GameInfoEntity& game);
    // UTC now is strictly later than the lobby's opening.
    static bool HasLobbyBeenOpened(const Game& game, const Engine::IClock& clock) {
        return game && HasLobbyBeenOpened(*game, clock);
    }
    static bool HasLobbyBeenOpened(const Entity::GameInfoEntity& game, const Engine::IClock& clock);
    // Valid, a lobby id, and the lobby opened; no upper bound in time (the server's answer to the join decides).
    static bool IsJoinable(const Game& game, const Engine::IClock& clock) { return game && IsJoinable(*game, clock); }
    static bool IsJoinable(const Entity::GameInfoEntity& game, const Engine::IClock& clock);
    // (start - UTC now) in seconds, in single precision, minus 5; not clamped.
    static float GetTimeLeftToJoin(const Entity::GameInfoEntity& game, const Engine::IClock& clock);
    // Both prizes present and of category Cash.
    static bool IsEntirelyCashPrize(const Entity::GameInfoEntity& game);
    // The tenant id is set and differs (letter case counts) from the public tenant name "korvane".
    static bool IsPrivateGame(const Game& game) { return game && IsPrivateGame(*game); }
    static bool IsPrivateGame(const Entity::GameInfoEntity& game);
    // The game-finished picture address is not empty (false without the media record).
    static bool HasGameFinishedImage(const Entity::GameInfoEntity& game);
    // GetTimeLeftToJoin is 0 or more and the lobby opened.
    static bool IsInTimeToJoin(const Game& game, const Engine::IClock& clock) {
        return game && IsInTimeToJoin(*game, clock);
    }
    static bool IsInTimeToJoin(const Entity::GameInfoEntity& game, const Engine::IClock& clock);
    static bool IsJoinableFromRecovery(const Game& game) { return HasValidLobbyId(game); }
    static bool IsJoinableFromRecovery(const Entity::GameInfoEntity& game) { return HasValidLobbyId(game); }

    // "TenantId: {0} GameId: {1} - LobbyId: {2}"
    static std::string ToString(const Entity::GameInfoEntity& gameInfo);
    // The record as compact JSON text.
    static std::string Serialize(const Entity::GameInfoEntity& game);
    // None for no text, empty text (warning "Trying to deserialize invalid gameInfo data") and text that cannot
    // be read as a contest.
    static Game Deserialize(std::string_view data);

    static constexpr std::string_view PublicTenantName = "korvane";
};

}  // namespace Korvane::Gateway
