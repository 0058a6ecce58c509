#pragma once
#include <optional>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/json/Guid.h"
#include "server/entity/GameStatus.h"
#include "server/entity/LobbyInfo.h"
#include "server/entity/MediaInfo.h"
#include "server/entity/PrizeEntity.h"

namespace Korvane::Entity {

// One scheduled contest, read-only once built; a newer state of a contest arrives as a new record. The empty
// id marks a record that is no contest. The nested records may be missing (the server left them out).
// Read from and written to JSON by GameInfoEntityCodec.
class GameInfoEntity {
public:
    GameInfoEntity() = default;
    GameInfoEntity(Engine::Guid id, std::string tenantId, std::optional<Entity::LobbyInfo> lobbyInfo, DateTime date,
                   std::string termsUrl, std::optional<Entity::MediaInfo> mediaInfo,
                   std::optional<PrizeEntity> mainPrize, std::optional<ConsolationPrizeEntity> consolationPrize,
                   std::string branchName, std::optional<std::string> gameStatus);

    const Engine::Guid& Id() const { return id; }
    const std::optional<Entity::LobbyInfo>& LobbyInfo() const { return lobbyInfo; }
    // The lobby's id; the empty id when the lobby record is missing.
    const Engine::Guid& LobbyId() const;
    // Empty, or the public tenant name, for a public contest.
    const std::string& TenantId() const { return tenantId; }
    const std::optional<Entity::MediaInfo>& MediaInfo() const { return mediaInfo; }
    const std::optional<PrizeEntity>& MainPrize() const { return mainPrize; }
    const std::optional<ConsolationPrizeEntity>& ConsolationPrize() const { return consolationPrize; }
    // The start, a UTC time.
    DateTime Date() const { return date; }
    const std::string& TermsUrl() const { return termsUrl; }
    // The operator's branch name, the title of a private contest's card.
    const std::string& BranchName() const { return branchName; }
    // The status text mapped through the contest-status words (Na for a text it does not know).
    Gateway::Communication::MicroServices::GameStatus GameStatus() const;
    // The status text as the server sent it.
    const std::optional<std::string>& RawGameStatus() const { return gameStatus; }

    bool operator==(const GameInfoEntity&) const = default;

private:
    DateTime date = ZeroDateTime;
    Engine::Guid id;
    std::optional<Entity::LobbyInfo> lobbyInfo;
    std::string tenantId;
    std::string termsUrl;
    std::optional<Entity::MediaInfo> mediaInfo;
    std::optional<PrizeEntity> mainPrize;
    std::optional<ConsolationPrizeEntity> consolationPrize;
    std::string branchName;
    std::optional<std::string> gameStatus;
};

}  // namespace Korvane::Entity
