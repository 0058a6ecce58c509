#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Lifetime.h"
#include "engine/core/Resolver.h"
#include "engine/media/ImageCodec.h"
#include "server/gateway/IUrlDownload.h"

namespace Engine {
class IHttpClient;
class PictureDecoder;
}

namespace Korvane::Gateway {

// The one picture download of the app: up to three attempts of 20 s each without a pause, a byte limit that
// holds while the transfer runs (an oversize picture is not tried again), and only from http:// or https://
// addresses. GetPicture serves avatars (no picture from an answer under 512 bytes); Download serves the
// contest images with their own limit and message. The bytes are decoded within the use's picture limits, by the
// picture decoder off the main thread when there is one (the callback then comes from a later frame), else at once.
class UrlDownload final : public IUrlDownload {
public:
    static constexpr int Attempts = 3;
    static constexpr double AttemptSeconds = 20;
    static constexpr size_t MinimumBytes = 512;

    struct Limits {
        uint64_t maxBytes = 0;    // 0: no limit
        size_t minimumBytes = 0;  // answers with fewer body bytes give none
        std::string tooBigMessage;
        Engine::DecodeLimits decode = Engine::ImageCodec::Avatar;
    };

    void Inject(Engine::Resolver& resolve);
    void Setup(Engine::IHttpClient& http, Engine::PictureDecoder* decoder = nullptr) {
        this->http = &http;
        this->decoder = decoder;
    }

    void GetPicture(const std::string& url, int64_t maxBytes, std::function<void(Engine::TexturePtr)> callback) override;
    // The shared download without the address check; the callback gets the decoded picture or none.
    void Download(const std::string& url, Limits limits, std::function<void(Engine::TexturePtr)> callback);

    // "http://" or "https://" in any letter case; "httpx:", "ftp:" and bare names are not web addresses.
    static bool IsWebAddress(std::string_view url);

private:
    void Attempt(std::string url, Limits limits, int attempt, std::function<void(Engine::TexturePtr)> callback);

    Engine::IHttpClient* http = nullptr;
    Engine::PictureDecoder* decoder = nullptr;
    Engine::Lifetime life;
};

}  // namespace Korvane::Gateway
