/*
 * Answers questions about a contest record from its ids, start time, lobby duration, prizes and
 * tenant, and converts the record to and from text. The functions keep no state and build on each
 * other: the join checks combine the id checks with the lobby's opening time, which is derived
 * from the start. Time checks read the given clock on each call, so an answer can change between
 * two calls on the same record.
 */
#include "server/gateway/GameEntityOperations.h"

#include "engine/core/TaggedLog.h"
#include "server/entity/GameInfoEntityCodec.h"

namespace Korvane::Gateway {

namespace {
constexpr Engine::TaggedLog ClassLog{"GameEntityOperations"};
}  // namespace

using Entity::GameInfoEntity;

bool GameEntityOperations::IsValid(const GameInfoEntity& game) { return !game.Id().IsEmpty(); }

bool GameEntityOperations::HasValidLobbyId(const GameInfoEntity& game) {
    return IsValid(game) && !game.LobbyId().IsEmpty();
}

Entity::DateTime GameEntityOperations::GetTimeWhenLobbyOpen(const GameInfoEntity& game) {
    // Without a lobby record the duration is 0 and the lobby opens at the start itself.
    // IsInTimeToJoin is then false at every moment, since it needs at least 5 seconds left, while
    // IsJoinable can still turn true after the start.
    int32_t duration = game.LobbyInfo() ? game.LobbyInfo()->DurationInSeconds() : 0;
    return game.Date() - std::chrono::seconds(duration);
}

bool GameEntityOperations::HasLobbyBeenOpened(const GameInfoEntity& game, const Engine::IClock& clock) {
    return Entity::UtcNow(clock) > GetTimeWhenLobbyOpen(game);
}

bool GameEntityOperations::IsJoinable(const GameInfoEntity& game, const Engine::IClock& clock) {
    return IsValid(game) && HasValidLobbyId(game) && HasLobbyBeenOpened(game, clock);
}

float GameEntityOperations::GetTimeLeftToJoin(const GameInfoEntity& game, const Engine::IClock& clock) {
    double seconds = Entity::TotalSeconds(game.Date() - Entity::UtcNow(clock));
    // The 5 seconds end the join window early: 12 seconds before the start this gives 7, and 3
    // seconds before it gives -2.
    return static_cast<float>(seconds) - 5.0f;
}

bool GameEntityOperations::IsEntirelyCashPrize(const GameInfoEntity& game) {
    return game.MainPrize() && game.ConsolationPrize() && game.MainPrize()->Category() == Entity::PrizeCategory::Cash &&
           game.ConsolationPrize()->Category() == Entity::PrizeCategory::Cash;
}

bool GameEntityOperations::IsPrivateGame(const GameInfoEntity& game) {
    // The tenant alone decides: an empty one, or the public one, is a public contest.
    if (game.TenantId().empty()) return false;
    bool isPrivate = game.TenantId() != PublicTenantName;
    // Reached only with a tenant set, so contests without one leave no log line.
    ClassLog.Info(std::string("IsPrivate: ") + (isPrivate ? "True" : "False") + " tenantId: " + game.TenantId());
    return isPrivate;
}

bool GameEntityOperations::HasGameFinishedImage(const GameInfoEntity& game) {
    return game.MediaInfo() && !game.MediaInfo()->GameFinishedImageUrl.empty();
}

bool GameEntityOperations::IsInTimeToJoin(const GameInfoEntity& game, const Engine::IClock& clock) {
    // For a start at 12:00:00 and a lobby of 600 seconds, this holds from just after 11:50:00 up
    // to and including 11:59:55.
    return GetTimeLeftToJoin(game, clock) >= 0.0f && HasLobbyBeenOpened(game, clock);
}

std::string GameEntityOperations::ToString(const GameInfoEntity& gameInfo) {
    return "TenantId: " + gameInfo.TenantId() + " GameId: " + gameInfo.Id().ToString() +
           " - LobbyId: " + gameInfo.LobbyId().ToString();
}

std::string GameEntityOperations::Serialize(const GameInfoEntity& game) { return Entity::GameInfoEntityCodec::WriteText(game); }

GameEntityOperations::Game GameEntityOperations::Deserialize(std::string_view data) {
    if (data.empty()) {
        ClassLog.Warning("Trying to deserialize invalid gameInfo data");
        return std::nullopt;
    }
    return Entity::GameInfoEntityCodec::ReadText(data);
}

}  // namespace Korvane::Gateway
