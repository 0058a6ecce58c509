/*
 * Turns an avatar address into a texture by one of three routes: an empty address fails, a web
 * address is downloaded, and anything else is looked up among the sprites. The first two checks
 * run in that order, so the sprite lookup never sees an empty address.
 */
#include "server/interactor/GetAvatar.h"

#include "frame/entity/SpriteConfig.h"
#include "server/gateway/IUrlDownload.h"
#include "server/gateway/UrlDownload.h"

namespace Korvane::Interactor {

void GetAvatar::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Entity::SpriteConfig>(), resolve.Get<Gateway::IUrlDownload>());
}

void GetAvatar::Setup(const Entity::SpriteConfig& s, Gateway::IUrlDownload& d) {
    sprites = &s;
    download = &d;
}

void GetAvatar::Dispose() {
    disposables.Dispose();
    life.End();
}

void GetAvatar::Get(const std::string& avatarUrl, std::function<void(Engine::TexturePtr)> onSuccess,
                    std::function<void(const std::optional<std::string>&)> onFailure) {
    if (avatarUrl.empty()) {
        if (onFailure) onFailure(std::string("Avatar url is missing."));
        return;
    }
    // A built-in avatar is answered before Get returns, while a download answers through the
    // callback given to GetPicture.
    if (!Gateway::UrlDownload::IsWebAddress(avatarUrl)) {
        if (onSuccess) onSuccess(sprites->GetAvatarByDefaultUrl(avatarUrl));
        return;
    }
    download->GetPicture(avatarUrl, MaxAvatarBytes,
                         life.Guard([onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)](
                                        Engine::TexturePtr picture) {
                             // GetPicture reports through a single callback, so a null picture is
                             // the sign of failure and is turned into an onFailure call here.
                             if (!picture) {
                                 if (onFailure) onFailure(std::string("Image retrieved for avatar is null"));
                                 return;
                             }
                             if (onSuccess) onSuccess(std::move(picture));
                         }));
}

}  // namespace Korvane::Interactor
