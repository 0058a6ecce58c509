/*
 * Builds the contest record and derives two values on demand: the lobby id from the nested lobby,
 * and the status from the stored text. Nothing derived is cached.
 */
#include "server/entity/GameInfoEntity.h"

#include "server/entity/GameStatusText.h"

namespace Korvane::Entity {

GameInfoEntity::GameInfoEntity(Engine::Guid id, std::string tenantId, std::optional<Entity::LobbyInfo> lobbyInfo,
                               DateTime date, std::string termsUrl, std::optional<Entity::MediaInfo> mediaInfo,
                               std::optional<PrizeEntity> mainPrize,
                               std::optional<ConsolationPrizeEntity> consolationPrize, std::string branchName,
                               std::optional<std::string> gameStatus)
    : date(date),
      id(id),
      lobbyInfo(std::move(lobbyInfo)),
      tenantId(std::move(tenantId)),
      termsUrl(std::move(termsUrl)),
      mediaInfo(std::move(mediaInfo)),
      mainPrize(std::move(mainPrize)),
      consolationPrize(std::move(consolationPrize)),
      branchName(std::move(branchName)),
      gameStatus(std::move(gameStatus)) {}

// A reference is returned, so both branches must refer to an id that outlives the call.
const Engine::Guid& GameInfoEntity::LobbyId() const { return lobbyInfo ? lobbyInfo->Id() : Engine::Guid::Empty(); }

// A missing text is read as "", which maps to Na, the same as an unknown word.
Gateway::Communication::MicroServices::GameStatus GameInfoEntity::GameStatus() const {
    return Gateway::Communication::MicroServices::GameStatusText::FromRaw(gameStatus.value_or(""));
}

}  // namespace Korvane::Entity
