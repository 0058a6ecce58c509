/*
 * Shows a name and avatar in two steps: Set writes the name and a random built-in avatar at once,
 * then asks getAvatar for the picture, whose callback replaces the built-in one. currentName and
 * currentAvatarUrl hold the latest request; the early return compares against the first and the
 * late callback against the second.
 */
#include "home/delivery/UserDisplayer.h"

#include "engine/core/Resolver.h"
#include "engine/core/TaggedLog.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "frame/entity/SpriteConfig.h"
#include "server/interactor/GetAvatar.h"

namespace Korvane::Delivery::General {

namespace {
constexpr Engine::TaggedLog ClassLog{"UserDisplayer"};
}

void UserDisplayer::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Interactor::GetAvatar>(), resolve.Get<Entity::SpriteConfig>());
}

void UserDisplayer::Setup(Interactor::GetAvatar& avatars, const Entity::SpriteConfig& sprites) {
    getAvatar = &avatars;
    spriteConfig = &sprites;
}

void UserDisplayer::Set(const std::string& displayName, const std::string& avatarUrl) {
    if (displayName == currentName) return;
    currentName = displayName;
    currentAvatarUrl = avatarUrl;
    if (userName) {
        userName->SetRichTextEnabled(false);
        userName->SetText(displayName);
    }
    if (avatar && spriteConfig) avatar->SetTexture(spriteConfig->RandomAvatar());
    if (avatarUrl.empty() || !getAvatar) return;
    getAvatar->Get(
        avatarUrl,
        Life().Guard([this, avatarUrl](Engine::TexturePtr picture) {
            // A download that ends after a Set with another address is dropped here; an empty
            // address counts too, since currentAvatarUrl was written before that early return.
            if (avatarUrl != currentAvatarUrl || !avatar) return;
            avatar->SetTexture(std::move(picture));
        }),
        [](const std::optional<std::string>& error) { ClassLog.Error(error.value_or("")); });
}

}  // namespace Korvane::Delivery::General
