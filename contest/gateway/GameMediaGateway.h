#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "contest/gateway/IGameMediaGateway.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resolver.h"

namespace Korvane::Gateway {

class UrlDownload;

// Contest pictures through the shared download (at most 10,000,000 bytes) with a PNG file cache in the data
// folder: "<folder>/<hash>.png", the hash a fixed 32-bit FNV-1a of the address's UTF-8 bytes written as a
// signed decimal, so a file keeps serving its address in every build. Two addresses with the same hash share a
// file. A cache file that cannot be written or read never keeps the picture from its caller.
class GameMediaGateway final : public IGameMediaGateway {
public:
    static constexpr uint64_t MaxBytes = 10000000;

    void Inject(Engine::Resolver& resolve);
    // `folder` empty: the app's data folder, looked up at each use.
    void Setup(UrlDownload& download, std::optional<std::filesystem::path> folder = std::nullopt);

    void RetrieveImageMedia(const std::string& url, std::function<void(Engine::TexturePtr)> callback) override;
    bool IsMediaCachedForId(const std::string& url) const;

    static int32_t CacheHash(std::string_view text);
    std::filesystem::path CacheFileFor(const std::string& url) const;

private:
    void Store(const std::string& url, const Engine::Texture& picture) const;

    UrlDownload* download = nullptr;
    std::optional<std::filesystem::path> folder;
    Engine::Lifetime life;
};

}  // namespace Korvane::Gateway
