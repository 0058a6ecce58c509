/*
 * Fetches an image over HTTP and hands the callback a decoded texture, or null when the address,
 * the transfer or the answer is unusable. GetPicture filters the address and starts attempt 1;
 * Attempt sends the request and calls itself again from its own completion until an answer settles
 * the matter. Inject or Setup must run first, since the client pointer is null until then.
 */
#include "server/gateway/PictureDownload.h"

#include <span>

#include "engine/core/Redaction.h"
#include "engine/core/TaggedLog.h"
#include "engine/media/ImageCodec.h"
#include "engine/net/IHttpClient.h"

namespace Korvane::Gateway {

namespace {

constexpr Engine::TaggedLog ClassLog{"PictureDownload"};

}  // namespace

void PictureDownload::Inject(Engine::Resolver& resolve) { Setup(resolve.Get<Engine::IHttpClient>()); }

void PictureDownload::GetPicture(const std::string& url, int64_t maxBytes,
                                 std::function<void(Engine::TexturePtr)> callback) {
    // Searching from position 0 tests only the start of the address, and the test is
    // case-sensitive.
    if (url.rfind("http", 0) != 0) {
        ClassLog.Warning("Invalid url for avatar: " + Engine::Redaction::MaskAddress(url));
        if (callback) callback(nullptr);
        return;
    }
    Attempt(url, maxBytes, 1, std::move(callback));
}

void PictureDownload::Attempt(std::string url, int64_t maxBytes, int attempt,
                              std::function<void(Engine::TexturePtr)> callback) {
    // A negative limit is sent as 0, because the cast would turn -1 into a huge unsigned number.
    http->DownloadPicture(
        url, AttemptSeconds, maxBytes > 0 ? static_cast<uint64_t>(maxBytes) : 0,
        life.Guard([this, url, maxBytes, attempt, callback](const Engine::HttpRequest& request,
                                                            const Engine::HttpResponse* response) {
            auto done = [&](Engine::TexturePtr picture) {
                if (callback) callback(std::move(picture));
            };
            // Checked before the failure test, so that an oversize transfer cannot fall into the
            // retry branch.
            if (request.byteCapExceeded) {
                ClassLog.Warning("Download image too big: " + Engine::Redaction::MaskAddress(url));
                done(nullptr);
                return;
            }
            bool failed = !response || response->statusCode >= 400;
            if (failed) {
                // Attempts count from 1, so with a maximum of 3 the third failure is the one that
                // reaches the caller.
                if (attempt >= Attempts) {
                    ClassLog.Warning(response ? std::to_string(response->statusCode) : request.error);
                    done(nullptr);
                } else {
                    Attempt(url, maxBytes, attempt + 1, callback);
                }
                return;
            }
            if (response->body.size() < MinimumBytes) {
                done(nullptr);
                return;
            }
            auto decoded = Engine::ImageCodec::Decode(
                std::span(reinterpret_cast<const uint8_t*>(response->body.data()), response->body.size()));
            done(decoded.texture);
        }));
}

}  // namespace Korvane::Gateway
