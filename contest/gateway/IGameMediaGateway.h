#pragma once
#include <functional>
#include <string>

#include "engine/media/Texture.h"

namespace Korvane::Gateway {

// The pictures of contests, each downloaded once per address and kept in the app's data folder.
class IGameMediaGateway {
public:
    virtual ~IGameMediaGateway() = default;
    // The callback gets the picture or none: before this returns when the address is cached or refused, else
    // after the download.
    virtual void RetrieveImageMedia(const std::string& url, std::function<void(Engine::TexturePtr)> callback) = 0;
};

}  // namespace Korvane::Gateway
