/*
 * Downloads a picture over HTTP, retries failed transfers and hands the decoded texture, or null,
 * to a callback. GetPicture checks the address and sets the avatar limits, then goes through
 * Download to Attempt, which calls itself again from the answer handler until an answer is usable
 * or the attempts are used up. The url, limits and callback travel by value through these calls,
 * since each answer may arrive after the caller has returned. Setup or Inject must supply the HTTP
 * client first.
 */
#include "server/gateway/UrlDownload.h"

#include <span>

#include "engine/core/AsciiText.h"
#include "engine/core/TaggedLog.h"
#include "engine/core/Redaction.h"
#include "engine/media/ImageCodec.h"
#include "engine/media/PictureDecoder.h"
#include "engine/net/IHttpClient.h"

namespace Korvane::Gateway {

namespace {
constexpr Engine::TaggedLog ClassLog{"UrlDownload"};
}  // namespace

void UrlDownload::Inject(Engine::Resolver& resolve) {
    // The decoder is optional: when none is registered, pictures are decoded in the answer handler
    // itself.
    Setup(resolve.Get<Engine::IHttpClient>(), resolve.TryGet<Engine::PictureDecoder>());
}

bool UrlDownload::IsWebAddress(std::string_view url) {
    auto startsWith = [url](std::string_view prefix) {
        return url.size() > prefix.size() && Engine::AsciiText::EqualsIgnoreCase(url.substr(0, prefix.size()), prefix);
    };
    return startsWith("http://") || startsWith("https://");
}

void UrlDownload::GetPicture(const std::string& url, int64_t maxBytes,
                             std::function<void(Engine::TexturePtr)> callback) {
    if (!IsWebAddress(url)) {
        ClassLog.Warning("Invalid url for avatar: " + Engine::Redaction::MaskAddress(url));
        if (callback) callback(nullptr);
        return;
    }
    Limits limits;
    // A negative limit would become a huge number in the unsigned field; it is turned into 0,
    // which means no limit.
    limits.maxBytes = maxBytes > 0 ? static_cast<uint64_t>(maxBytes) : 0;
    limits.minimumBytes = MinimumBytes;
    limits.tooBigMessage = "Download image too big: ";
    Download(url, std::move(limits), std::move(callback));
}

void UrlDownload::Download(const std::string& url, Limits limits, std::function<void(Engine::TexturePtr)> callback) {
    Attempt(url, std::move(limits), 1, std::move(callback));
}

void UrlDownload::Attempt(std::string url, Limits limits, int attempt,
                          std::function<void(Engine::TexturePtr)> callback) {
    http->DownloadPicture(
        url, AttemptSeconds, limits.maxBytes,
        life.Guard([this, url, limits, attempt, callback](const Engine::HttpRequest& request,
                                                          const Engine::HttpResponse* response) {
            // Captures by reference, so it may be used only while this handler runs. The decoder's
            // later callback therefore takes its own copy.
            auto done = [&](Engine::TexturePtr picture) {
                if (callback) callback(std::move(picture));
            };
            // Tested before the failure check, as a transfer stopped for its size would otherwise
            // be repeated with the same outcome.
            if (request.byteCapExceeded) {
                ClassLog.Warning(limits.tooBigMessage + Engine::Redaction::MaskAddress(url));
                done(nullptr);
                return;
            }
            // No answer and any status from 400 up count alike, so a 404 is also tried again.
            const bool failed = !response || response->statusCode >= 400;
            if (failed) {
                // Attempts count from 1: failures of 1 and 2 start the next one, and a failure of
                // 3 gives up.
                if (attempt >= Attempts) {
                    const std::string error = response ? std::to_string(response->statusCode) + " " + response->reason
                                                       : request.error;
                    ClassLog.Error(Engine::Redaction::MaskAddress(url) + " failed: " + error);
                    done(nullptr);
                } else {
                    Attempt(url, limits, attempt + 1, callback);
                }
                return;
            }
            // With a minimum of 512, a body of 511 bytes gives no picture and 512 goes on to
            // decoding. This is not retried.
            if (response->body.size() < limits.minimumBytes) {
                done(nullptr);
                return;
            }
            std::span bytes(reinterpret_cast<const uint8_t*>(response->body.data()), response->body.size());
            if (!decoder) {
                done(Engine::ImageCodec::Decode(bytes, limits.decode).texture);
                return;
            }
            // The bytes are copied because the span only points into the response body, while the
            // decoding may finish after this handler has returned.
            decoder->Decode(std::vector<uint8_t>(bytes.begin(), bytes.end()), limits.decode,
                            life.Guard([callback](Engine::DecodedImage picture) {
                                if (callback) callback(std::move(picture.texture));
                            }));
        }));
}

}  // namespace Korvane::Gateway
