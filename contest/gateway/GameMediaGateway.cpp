/*
 * Fetches contest pictures, from the disk cache when possible and otherwise by download.
 * RetrieveImageMedia refuses empty and non-web addresses first, then tries the file named by
 * CacheFileFor, then downloads, stores the result and answers the caller. Setup or Inject must
 * come before the first download, since the download pointer starts out null.
 */
#include "contest/gateway/GameMediaGateway.h"

#include <system_error>

#include "engine/core/DataFolder.h"
#include "engine/core/TaggedLog.h"
#include "engine/core/Redaction.h"
#include "engine/media/ImageCodec.h"
#include "engine/media/PictureFile.h"
#include "server/gateway/UrlDownload.h"

namespace Korvane::Gateway {

namespace {
constexpr Engine::TaggedLog ClassLog{"GameMediaGateway"};
}  // namespace

void GameMediaGateway::Inject(Engine::Resolver& resolve) { Setup(resolve.Get<UrlDownload>()); }

void GameMediaGateway::Setup(UrlDownload& urlDownload, std::optional<std::filesystem::path> cacheFolder) {
    download = &urlDownload;
    folder = std::move(cacheFolder);
}

// Unsigned arithmetic wraps at 32 bits, and the final cast can give a negative name: empty text
// keeps the start value 2166136261, which becomes -2128831035. Changing any step here orphans the
// files already saved.
int32_t GameMediaGateway::CacheHash(std::string_view text) {
    uint32_t hash = 2166136261u;
    // Bytes are read as unsigned, since a signed char above 0x7F would be sign-extended and flip
    // the upper bits of the hash.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return static_cast<int32_t>(hash);
}

std::filesystem::path GameMediaGateway::CacheFileFor(const std::string& url) const {
    const std::filesystem::path base = folder ? *folder : Engine::DataFolder::Path();
    return base / (std::to_string(CacheHash(url)) + ".png");
}

bool GameMediaGateway::IsMediaCachedForId(const std::string& url) const {
    // With an error code, a failing file system counts as not cached instead of throwing.
    std::error_code ec;
    return std::filesystem::exists(CacheFileFor(url), ec);
}

void GameMediaGateway::RetrieveImageMedia(const std::string& url, std::function<void(Engine::TexturePtr)> callback) {
    // Captures the callback by reference, so it serves only the answers given before this method
    // returns; the download's handler takes the callback over by move.
    auto answer = [&callback](Engine::TexturePtr picture) {
        if (callback) callback(std::move(picture));
    };
    if (url.empty()) {
        ClassLog.Warning("Media image is empty");
        answer(nullptr);
        return;
    }
    const std::string shown = Engine::Redaction::MaskAddress(url);
    if (!UrlDownload::IsWebAddress(url)) {
        ClassLog.Error("Media image not downloaded due to wrong url format - " + shown);
        answer(nullptr);
        return;
    }
    if (IsMediaCachedForId(url)) {
        ClassLog.Info("Loading locally saved media image. " + shown);
        if (auto picture = Engine::PictureFile::Load(CacheFileFor(url))) {
            answer(std::move(picture));
            return;
        }
        // An unreadable file falls through to the download, whose Store writes to the same path
        // again.
        ClassLog.Warning("Locally saved media image could not be read, downloading it again. " + shown);
    }
    UrlDownload::Limits limits;
    limits.decode = Engine::ImageCodec::ScreenPicture;
    limits.maxBytes = MaxBytes;
    limits.tooBigMessage = "Media image is too big: ";
    download->Download(url, std::move(limits),
                       life.Guard([this, url, callback = std::move(callback)](Engine::TexturePtr picture) {
                           // Stored before the callback, because the next line moves the picture
                           // away.
                           if (picture) Store(url, *picture);
                           if (callback) callback(std::move(picture));
                       }));
}

void GameMediaGateway::Store(const std::string& url, const Engine::Texture& picture) const {
    auto png = Engine::ImageCodec::EncodePng(picture);
    std::error_code ec;
    const auto file = CacheFileFor(url);
    // The error code is not checked here: if the folder is missing, the write below fails and logs
    // the warning.
    std::filesystem::create_directories(file.parent_path(), ec);
    if (!png || !Engine::PictureFile::WriteBytes(file, *png)) {
        ClassLog.Warning("Media image could not be saved locally: " + Engine::Redaction::MaskAddress(url));
    }
}

}  // namespace Korvane::Gateway
