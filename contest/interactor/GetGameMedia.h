#pragma once
#include <functional>
#include <optional>
#include <string>

#include "server/entity/GameInfoEntity.h"
#include "engine/core/Disposable.h"
#include "engine/core/Resolver.h"
#include "engine/media/Sprite.h"

namespace Korvane::Gateway {
class IGameMediaGateway;
}

namespace Korvane::Interactor {

class IActiveGameInfoGateway;

// A contest's pictures as sprites over the whole picture, pivot at the centre; drawn at 100 pixels per unit.
// The first three getters read the contest the player takes part in. No contest, no media record or no picture
// gives none.
class GetGameMedia final : public Engine::Disposable {
public:
    using SpriteCallback = std::function<void(Engine::SpritePtr)>;
    static constexpr float PixelsPerUnit = 100;

    void Inject(Engine::Resolver& resolve);
    void Setup(Gateway::IGameMediaGateway& gameMediaGateway, IActiveGameInfoGateway& activeGame);
    void Dispose() override {}

    void GetBackgroundImage(SpriteCallback callback);
    void GetLobbyForegroundImage(SpriteCallback callback);
    void GetGameFinishedForegroundImage(SpriteCallback callback);
    void GetDashboardCoverImage(const std::optional<Entity::GameInfoEntity>& game, SpriteCallback callback);
    static bool HasDashboardCoverImage(const std::optional<Entity::GameInfoEntity>& game);

private:
    void Get(const std::string& url, SpriteCallback callback);
    const Entity::MediaInfo* ActiveMedia() const;

    Gateway::IGameMediaGateway* gameMediaGateway = nullptr;
    IActiveGameInfoGateway* activeGame = nullptr;
};

}  // namespace Korvane::Interactor
