/*
 * A change of the active game drives Update, which handles two pictures independently. The lobby
 * picture comes from the local file or the network and goes through SetAdvertisement, which keeps
 * it for later callers; the game-finished picture is only emitted. The file and the stored address
 * work as a pair, and the file is used only when that address equals the contest's.
 */
#include "contest/interactor/SetInGameAdvertisingImages.h"

#include <system_error>

#include "server/gateway/IActiveGameInfoGateway.h"
#include "engine/core/DataFolder.h"
#include "engine/core/TaggedLog.h"
#include "engine/core/Redaction.h"
#include "engine/media/ImageCodec.h"
#include "engine/media/PictureFile.h"
#include "engine/prefs/IPreferences.h"
#include "server/gateway/IUrlDownload.h"
#include "server/gateway/UrlDownload.h"

namespace Korvane::Interactor::Communication {

namespace {
constexpr Engine::TaggedLog ClassLog{"Advertising"};
}  // namespace

void SetInGameAdvertisingImages::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<IActiveGameInfoGateway>(), resolve.Get<Gateway::IUrlDownload>(), resolve.Get<Engine::IPreferences>());
}

void SetInGameAdvertisingImages::Setup(IActiveGameInfoGateway& active, Gateway::IUrlDownload& urlDownload,
                                       Engine::IPreferences& prefs, std::optional<std::filesystem::path> dataFolder) {
    activeGame = &active;
    download = &urlDownload;
    preferences = &prefs;
    folder = std::move(dataFolder);
}

void SetInGameAdvertisingImages::Initialize() {
    disposables.Add(activeGame->OnSetActiveGame().Subscribe([this](Engine::Unit) { Update(); }));
}

void SetInGameAdvertisingImages::Dispose() {
    disposables.Dispose();
    life.End();
}

// A folder given to Setup takes the place of the app's data folder; Inject gives none.
std::filesystem::path SetInGameAdvertisingImages::File() const {
    return (folder ? *folder : Engine::DataFolder::Path()) / FileName;
}

void SetInGameAdvertisingImages::SetAdvertisement(Engine::SpritePtr sprite) {
    // Picture and flag are both set before the emit, so a listener that asks this object sees the
    // new state. A null sprite turns the flag off.
    advertisement = std::move(sprite);
    hasAdvertising = advertisement != nullptr;
    onAdvertisementUpdated.OnNext(advertisement);
}

void SetInGameAdvertisingImages::Update() {
    const auto& game = activeGame->Game();
    const Entity::MediaInfo* media = game && game->MediaInfo() ? &*game->MediaInfo() : nullptr;
    const std::string url = media ? media->LobbyImageUrl : std::string();
    // With an error code the file calls report failure instead of throwing, and removing a file
    // that is not there is no error.
    std::error_code ec;
    if (url.empty()) {
        std::filesystem::remove(File(), ec);
        preferences->DeleteKey(MarketingUrlKey);
        SetAdvertisement(nullptr);
    } else if (preferences->GetString(MarketingUrlKey) == url && std::filesystem::exists(File(), ec)) {
        if (auto picture = Engine::PictureFile::Load(File())) SetAdvertisement(Engine::Sprite::FromTexture(picture));
    } else if (Gateway::UrlDownload::IsWebAddress(url)) {
        // The address is captured by value because the callback needs it after this method has
        // returned and the active game may have changed.
        download->GetPicture(url, MaxBytes, life.Guard([this, url](Engine::TexturePtr picture) {
            // A failed download leaves the shown picture, the file and the stored address as they
            // were.
            if (!picture) {
                ClassLog.Warning("Promotional picture not downloaded: " + Engine::Redaction::MaskAddress(url));
                return;
            }
            auto png = Engine::ImageCodec::EncodePng(*picture);
            std::error_code ignored;
            std::filesystem::create_directories(File().parent_path(), ignored);
            // The address is stored only once the file is written. Otherwise the next Update could
            // take an older file for the new picture.
            if (png && Engine::PictureFile::WriteBytes(File(), *png)) {
                preferences->SetString(MarketingUrlKey, url);
            } else {
                ClassLog.Warning("Promotional picture could not be saved locally");
            }
            // A failed save does not stop the picture from being shown; it only goes without a new
            // cache entry.
            SetAdvertisement(Engine::Sprite::FromTexture(picture));
        }));
    } else {
        ClassLog.Warning("Invalid url for promotional picture: " + Engine::Redaction::MaskAddress(url));
    }

    // This picture has no local copy, so it is requested again on each update. An empty or non-web
    // address is passed over without a warning.
    const std::string finished = media ? media->GameFinishedImageUrl : std::string();
    if (Gateway::UrlDownload::IsWebAddress(finished)) {
        download->GetPicture(finished, MaxBytes, life.Guard([this](Engine::TexturePtr picture) {
            if (picture) onGameFinished.OnNext(Engine::Sprite::FromTexture(picture));
        }));
    }
}

}  // namespace Korvane::Interactor::Communication
