#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/media/Texture.h"

namespace Korvane::Gateway {

// What the avatar code needs of the presentation assets: the built-in avatars by id and the upload form of a
// picture.
class IAvatarSprites {
public:
    virtual ~IAvatarSprites() = default;
    // The built-in avatar whose id equals the text, else the first built-in avatar.
    virtual Engine::TexturePtr GetAvatarByDefaultUrl(const std::string& url) const = 0;
    // The picture scaled to 300 by 300 pixels as JPEG bytes; none for none.
    virtual std::optional<std::vector<uint8_t>> ResizeAvatar(const Engine::TexturePtr& avatar) const = 0;
};

// The general picture download (three attempts, a byte limit while it runs, no picture under 512 bytes).
class IPictureDownload {
public:
    virtual ~IPictureDownload() = default;
    virtual void GetPicture(const std::string& url, int64_t maxBytes,
                            std::function<void(Engine::TexturePtr)> callback) = 0;
};

}  // namespace Korvane::Gateway
