#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resolver.h"
#include "engine/core/Subject.h"
#include "engine/media/Sprite.h"

namespace Engine {
class IPreferences;
}
namespace Korvane::Gateway {
class IUrlDownload;
}
namespace Korvane::Interactor {
class IActiveGameInfoGateway;
}

namespace Korvane::Interactor::Communication {

// With every new active contest: its lobby picture becomes the promotional picture, kept as "PromoteAd.png" in
// the data folder with its address under "nextGameMarketingUrl" and reused while the address is unchanged and
// the file is there; an empty address clears picture, address and flag. The contest's game-finished picture is
// downloaded too. Both are offered as sprites.
class SetInGameAdvertisingImages final : public Engine::Initializable, public Engine::Disposable {
public:
    static constexpr const char* MarketingUrlKey = "nextGameMarketingUrl";
    static constexpr const char* FileName = "PromoteAd.png";
    static constexpr int64_t MaxBytes = 1000000;

    void Inject(Engine::Resolver& resolve);
    void Setup(IActiveGameInfoGateway& activeGame, Gateway::IUrlDownload& download, Engine::IPreferences& preferences,
               std::optional<std::filesystem::path> folder = std::nullopt);
    void Initialize() override;
    void Dispose() override;

    bool HasAdvertising() const { return hasAdvertising; }
    const Engine::SpritePtr& Advertisement() const { return advertisement; }
    // None when the promotional picture was cleared.
    const Engine::Observable<Engine::SpritePtr>& OnAdvertisementUpdated() const { return onAdvertisementUpdated; }
    const Engine::Observable<Engine::SpritePtr>& OnGameFinishedImageDownloaded() const { return onGameFinished; }

private:
    void Update();
    void SetAdvertisement(Engine::SpritePtr sprite);
    std::filesystem::path File() const;

    IActiveGameInfoGateway* activeGame = nullptr;
    Gateway::IUrlDownload* download = nullptr;
    Engine::IPreferences* preferences = nullptr;
    std::optional<std::filesystem::path> folder;
    bool hasAdvertising = false;
    Engine::SpritePtr advertisement;
    Engine::Subject<Engine::SpritePtr> onAdvertisementUpdated;
    Engine::Subject<Engine::SpritePtr> onGameFinished;
    Engine::CompositeDisposable disposables;
    Engine::Lifetime life;
};

}  // namespace Korvane::Interactor::Communication
