#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Observable.h"
#include "engine/core/Unit.h"
#include "engine/media/Texture.h"

namespace Korvane::Gateway {

// The signed-in player's avatar picture, held in memory once fetched or uploaded.
class IAvatarGateway {
public:
    virtual ~IAvatarGateway() = default;
    virtual const Engine::TexturePtr& LocalUserAvatar() const = 0;
    virtual void GetLocalUserAvatar(std::function<void(Engine::TexturePtr)> onSuccess,
                                    std::function<void(const std::optional<std::string>&)> onError) = 0;
    // Either callback may be empty.
    virtual void SetLocalUserAvatar(Engine::TexturePtr picture, std::function<void()> onSuccess,
                                    std::function<void(const std::optional<std::string>&)> onError) = 0;
    virtual const Engine::Observable<Engine::Unit>& OnAvatarChanged() const = 0;
    virtual void ClearAvatar() = 0;
};

}  // namespace Korvane::Gateway
