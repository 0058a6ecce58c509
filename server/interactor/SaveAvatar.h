/*
 * Declares a thin use case over the avatar gateway, which reports the outcome through the
 * callbacks given to Save.
 */
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Resolver.h"
#include "engine/media/Texture.h"

namespace Korvane::Gateway {
class IAvatarGateway;
}

namespace Korvane::Interactor {

// Uploads a new avatar photo.
class SaveAvatar final : public Engine::Initializable, public Engine::Disposable {
public:
    void Inject(Engine::Resolver& resolve);
    // The parameter has the same name as the field and hides it, so this-> is needed to reach the
    // field.
    void Setup(Gateway::IAvatarGateway& avatarGateway) { this->avatarGateway = &avatarGateway; }
    void Initialize() override {}
    void Dispose() override { disposables.Dispose(); }

    // Call only after Setup or Inject; the gateway pointer is null before that.
    void Save(Engine::TexturePtr picture, std::function<void()> onSuccess,
              std::function<void(const std::optional<std::string>&)> onFailure);

private:
    Gateway::IAvatarGateway* avatarGateway = nullptr;
    Engine::CompositeDisposable disposables;
};

}  // namespace Korvane::Interactor
