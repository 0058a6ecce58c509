#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/media/Texture.h"

namespace Korvane::Gateway {

// The general picture download the avatar code needs (three attempts, a byte limit while it runs, no picture
// under 512 bytes): the contest images' download offers it.
class IPictureDownload {
public:
    virtual ~IPictureDownload() = default;
    // The callback gets the picture, or none.
    virtual void GetPicture(const std::string& url, int64_t maxBytes, std::function<void(Engine::TexturePtr)> callback) = 0;
};

}  // namespace Korvane::Gateway
