#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/media/Texture.h"

namespace Korvane::Gateway {

// Picture download from a web address with a caller-given byte limit (avatars use it with 100,000 bytes).
class IUrlDownload {
public:
    virtual ~IUrlDownload() = default;
    // The callback gets the picture, or none; at once when the address is refused.
    virtual void GetPicture(const std::string& url, int64_t maxBytes, std::function<void(Engine::TexturePtr)> callback) = 0;
};

}  // namespace Korvane::Gateway
