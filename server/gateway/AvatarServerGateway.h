/*
 * Serves one held picture that a fetch or an upload fills and ClearAvatar empties. Inject or Setup
 * must come before a fetch or an upload, because the collaborators are plain pointers that start
 * as null.
 */
#pragma once
#include "engine/core/CompositeDisposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resolver.h"
#include "engine/core/Subject.h"
#include "server/gateway/IAvatarGateway.h"

namespace Korvane::Entity {
class SpriteConfig;
}
namespace Korvane::Interactor {
class GetAvatar;
}

namespace Korvane::Gateway {

class ApiCaller;
class IUserGateway;

// The signed-in player's avatar: fetched once and held, or uploaded as a new photo (multipart PUT through the
// engine's plain web request).
class AvatarServerGateway final : public IAvatarGateway, public Engine::Initializable {
public:
    void Inject(Engine::Resolver& resolve);
    void Setup(IUserGateway& userGateway, Interactor::GetAvatar& getAvatar, const Entity::SpriteConfig& sprites,
               ApiCaller& apiCaller);
    void Initialize() override {}

    // Never starts a fetch: the pointer is empty until a fetch or an upload has succeeded, and
    // again after ClearAvatar.
    const Engine::TexturePtr& LocalUserAvatar() const override { return localUserAvatar; }
    void GetLocalUserAvatar(std::function<void(Engine::TexturePtr)> onSuccess,
                            std::function<void(const std::optional<std::string>&)> onError) override;
    void SetLocalUserAvatar(Engine::TexturePtr picture, std::function<void()> onSuccess,
                            std::function<void(const std::optional<std::string>&)> onError) override;
    const Engine::Observable<Engine::Unit>& OnAvatarChanged() const override { return onAvatarChanged; }
    // Raises no OnAvatarChanged; the next GetLocalUserAvatar fetches the picture again.
    void ClearAvatar() override { localUserAvatar.reset(); }

private:
    void Upload(Engine::TexturePtr picture, std::function<void()> onSuccess,
                std::function<void(const std::optional<std::string>&)> onError);

    // The four pointers are not owned, so what they point to must outlive the gateway.
    IUserGateway* userGateway = nullptr;
    Interactor::GetAvatar* getAvatar = nullptr;
    const Entity::SpriteConfig* sprites = nullptr;
    ApiCaller* apiCaller = nullptr;
    // Empty means not loaded, and that is what makes GetLocalUserAvatar fetch.
    Engine::TexturePtr localUserAvatar;
    Engine::Subject<Engine::Unit> onAvatarChanged;
    // Kept as the last member: members are destroyed in reverse order, so it goes before the
    // picture and the subject that the guarded callbacks use.
    Engine::Lifetime life;
};

}  // namespace Korvane::Gateway
