/*
 * Picks a picture address from a game's media record and turns the fetched texture into a sprite
 * for the caller's callback. Three getters read the active game through ActiveMedia, while the
 * dashboard cover uses the game passed in; they all end in Get. A missing game or media record
 * becomes an empty address instead of an early return, so the request still goes to the gateway.
 */
#include "contest/interactor/GetGameMedia.h"

#include "server/gateway/IActiveGameInfoGateway.h"
#include "contest/gateway/IGameMediaGateway.h"
#include "engine/core/TaggedLog.h"
#include "engine/core/Redaction.h"

namespace Korvane::Interactor {

namespace {
constexpr Engine::TaggedLog ClassLog{"GetGameMedia"};
}  // namespace

void GetGameMedia::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Gateway::IGameMediaGateway>(), resolve.Get<IActiveGameInfoGateway>());
}

void GetGameMedia::Setup(Gateway::IGameMediaGateway& media, IActiveGameInfoGateway& active) {
    gameMediaGateway = &media;
    activeGame = &active;
}

// The result is a borrowed pointer into the media record, or null without one; the getters take
// one address from it at once and do not keep it.
const Entity::MediaInfo* GetGameMedia::ActiveMedia() const {
    const auto& game = activeGame->Game();
    return game && game->MediaInfo() ? &*game->MediaInfo() : nullptr;
}

void GetGameMedia::GetBackgroundImage(SpriteCallback callback) {
    const auto* media = ActiveMedia();
    Get(media ? media->BackgroundImageUrl : std::string(), std::move(callback));
}

void GetGameMedia::GetLobbyForegroundImage(SpriteCallback callback) {
    const auto* media = ActiveMedia();
    Get(media ? media->LobbyImageUrl : std::string(), std::move(callback));
}

void GetGameMedia::GetGameFinishedForegroundImage(SpriteCallback callback) {
    const auto* media = ActiveMedia();
    Get(media ? media->GameFinishedImageUrl : std::string(), std::move(callback));
}

void GetGameMedia::GetDashboardCoverImage(const std::optional<Entity::GameInfoEntity>& game, SpriteCallback callback) {
    Get(game && game->MediaInfo() ? game->MediaInfo()->DashboardImageUrl : std::string(), std::move(callback));
}

bool GetGameMedia::HasDashboardCoverImage(const std::optional<Entity::GameInfoEntity>& game) {
    return game && game->MediaInfo() && !game->MediaInfo()->DashboardImageUrl.empty();
}

void GetGameMedia::Get(const std::string& url, SpriteCallback callback) {
    // The address is captured by copy because the parameter is only a reference and the answer may
    // arrive after this call has returned.
    gameMediaGateway->RetrieveImageMedia(url, [url, callback = std::move(callback)](Engine::TexturePtr picture) {
        if (!picture) {
            ClassLog.Warning("Media image retrieved is null: " + Engine::Redaction::MaskAddress(url));
            // A null sprite tells the caller that there is no picture; an empty callback is
            // accepted and skipped.
            if (callback) callback(nullptr);
            return;
        }
        const Engine::PixelRect whole{0, 0, picture->Width(), picture->Height()};
        if (callback) callback(std::make_shared<const Engine::Sprite>(picture, whole, std::string(), 0.5f, 0.5f));
    });
}

}  // namespace Korvane::Interactor
