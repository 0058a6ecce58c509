/*
 * Declares the avatar lookup, which works on a sprite table and a downloader owned elsewhere.
 * Setup or Inject comes before the first Get, and Dispose ends the lifetime that download
 * callbacks are tied to.
 */
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resolver.h"
#include "engine/media/Texture.h"

namespace Korvane::Entity {
class SpriteConfig;
}
namespace Korvane::Gateway {
class IUrlDownload;
}

namespace Korvane::Interactor {

// The picture for any avatar address: none, a built-in avatar's id, or a web address to download.
class GetAvatar final : public Engine::Initializable, public Engine::Disposable {
public:
    // Passed to GetPicture with each download; 100000 is a decimal count, a little under 98 KiB.
    static constexpr int64_t MaxAvatarBytes = 100000;

    void Inject(Engine::Resolver& resolve);
    void Setup(const Entity::SpriteConfig& sprites, Gateway::IUrlDownload& download);
    void Initialize() override {}
    void Dispose() override;

    // Either callback may be empty; its outcome is then dropped without a call.
    void Get(const std::string& avatarUrl, std::function<void(Engine::TexturePtr)> onSuccess,
             std::function<void(const std::optional<std::string>&)> onFailure);

private:
    const Entity::SpriteConfig* sprites = nullptr;
    Gateway::IUrlDownload* download = nullptr;
    Engine::CompositeDisposable disposables;
    Engine::Lifetime life;
};

}  // namespace Korvane::Interactor
