#pragma once
#include "engine/core/Lifetime.h"
#include "engine/core/Resolver.h"
#include "server/gateway/IPictureDownload.h"

namespace Engine {
class IHttpClient;
class PictureDecoder;
}

namespace Korvane::Gateway {

// Picture download for avatars: up to three attempts of 20 s each without a pause, the caller's byte limit
// while the transfer runs (an oversize picture is not tried again), no picture from an answer under 512 bytes,
// and only from web addresses. The bytes are decoded within an avatar's limits, by the picture decoder off the
// main thread when there is one (the callback then comes from a later frame), else at once.
class PictureDownload final : public IPictureDownload {
public:
    static constexpr int Attempts = 3;
    static constexpr double AttemptSeconds = 20;
    static constexpr size_t MinimumBytes = 512;

    void Inject(Engine::Resolver& resolve);
    void Setup(Engine::IHttpClient& http, Engine::PictureDecoder* decoder = nullptr) {
        this->http = &http;
        this->decoder = decoder;
    }

    void GetPicture(const std::string& url, int64_t maxBytes, std::function<void(Engine::TexturePtr)> callback) override;

private:
    void Attempt(std::string url, int64_t maxBytes, int attempt, std::function<void(Engine::TexturePtr)> callback);

    Engine::IHttpClient* http = nullptr;
    Engine::PictureDecoder* decoder = nullptr;
    Engine::Lifetime life;
};

}  // namespace Korvane::Gateway
