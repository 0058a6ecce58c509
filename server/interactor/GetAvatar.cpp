#include "server/interactor/GetAvatar.h"

#include "frame/entity/SpriteConfig.h"
#include "server/gateway/IPictureDownload.h"
#include "server/gateway/PictureDownload.h"

namespace Korvane::Interactor {

void GetAvatar::Inject(Engine::Resolver& resolve) {
    auto* bound = resolve.TryGet<Gateway::IPictureDownload>();
    if (!bound) {
        ownDownload = std::make_shared<Gateway::PictureDownload>();
        ownDownload->Inject(resolve);
        bound = ownDownload.get();
    }
    Setup(resolve.Get<Entity::SpriteConfig>(), *bound);
}

void GetAvatar::Setup(const Entity::SpriteConfig& s, Gateway::IPictureDownload& d) {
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
    if (avatarUrl.rfind("http", 0) != 0) {
        if (onSuccess) onSuccess(sprites->GetAvatarByDefaultUrl(avatarUrl));
        return;
    }
    download->GetPicture(avatarUrl, MaxAvatarBytes,
                         life.Guard([onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)](
                                        Engine::TexturePtr picture) {
                             if (!picture) {
                                 if (onFailure) onFailure(std::string("Image retrieved for avatar is null"));
                                 return;
                             }
                             if (onSuccess) onSuccess(std::move(picture));
                         }));
}

}  // namespace Korvane::Interactor
