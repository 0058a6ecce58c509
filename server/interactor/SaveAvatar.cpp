/*
 * Moves the picture and both callbacks on to the avatar gateway, which does the work; nothing is
 * checked or kept here.
 */
#include "server/interactor/SaveAvatar.h"

#include "server/gateway/IAvatarGateway.h"

namespace Korvane::Interactor {

void SaveAvatar::Inject(Engine::Resolver& resolve) { Setup(resolve.Get<Gateway::IAvatarGateway>()); }

void SaveAvatar::Save(Engine::TexturePtr picture, std::function<void()> onSuccess,
                      std::function<void(const std::optional<std::string>&)> onFailure) {
    avatarGateway->SetLocalUserAvatar(std::move(picture), std::move(onSuccess), std::move(onFailure));
}

}  // namespace Korvane::Interactor
