#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/Sprite.h"
#include "engine/media/Texture.h"

namespace Korvane::Entity {

// The app-wide pictures: default avatars and the wall's badges and frames.
class SpriteConfig {
public:
    struct DefaultUrlToTexture {
        std::string Url;
        Engine::TexturePtr Texture;
    };

    std::vector<Engine::TexturePtr> defaultAvatars;  // for players without a photo
    std::vector<DefaultUrlToTexture> defaultAvatarsByUrl;
    Engine::SpritePtr leaderboardCounter1st;
    Engine::SpritePtr leaderboardCounterOther;
    Engine::SpritePtr leaderboardPlayerAvatarFrame;
    Engine::SpritePtr leaderboardNormalAvatarFrame;
    Engine::SpritePtr leaderboardGoldAvatarFrame;
    std::vector<Engine::SpritePtr> colorPreviewHands;  // by hand colour

    // A uniformly random default avatar; none when there are none.
    Engine::TexturePtr RandomAvatar() const;
    // The picture resampled to exactly 300 x 300 and encoded as JPEG at quality 75, for the upload; none for
    // none.
    static std::optional<std::vector<uint8_t>> ResizeAvatar(const Engine::TexturePtr& avatar);
    // The texture of the first entry whose address equals `url` exactly, else the first entry's; none when
    // there are no entries.
    Engine::TexturePtr GetAvatarByDefaultUrl(std::string_view url) const;
    // The preview of a hand colour; a colour outside the list gives the first.
    Engine::SpritePtr ColorPreviewHand(int handColor) const;
};

}  // namespace Korvane::Entity
