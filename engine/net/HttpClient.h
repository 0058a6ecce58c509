#pragma once
#include <memory>
#include <string>

#include "engine/core/MainLoop.h"
#include "engine/net/IHttpClient.h"

namespace Engine {

// The HTTP client on libcurl's multi interface, pumped from the main loop's Network step: no threads of
// our own (curl's threaded name resolver is curl's), every callback on the main thread. HTTP/1.1 is pinned
// so that the reason phrase comes from the status line. TLS peer and host verification are always on; an
// extra CA file (e.g. the test server's) can be trusted in addition to the system's. Timeouts run on the
// main loop's real-time clock, so tests reach them by stepping virtual time.
class HttpClient final : public IHttpClient {
public:
    struct Options {
        std::string extraCaFile;  // PEM file trusted in addition to the system's CAs; empty: none
    };

    explicit HttpClient(MainLoop& loop);
    HttpClient(MainLoop& loop, Options options);
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    std::shared_ptr<const HttpRequest> Send(HttpRequest request, HttpCompletion onFinished) override;
    std::shared_ptr<const HttpRequest> SendWebRequest(HttpRequest request, HttpCompletion onFinished) override;
    std::shared_ptr<const HttpRequest> DownloadPicture(std::string url, double timeoutSeconds, std::uint64_t maxBytes,
                                                       HttpCompletion onFinished) override;
    void Cancel(std::uint64_t requestId) override;
    void AbortAll() override;
    void Shutdown() override;
    void Reset() override;
    void SetTimeouts(double requestSeconds, double connectSeconds) override;
    double RequestTimeoutSeconds() const override;
    double ConnectTimeoutSeconds() const override;
    void SetHook(HttpHook hook) override;
    size_t ActiveRequests() const override;

    void SetExtraCaFile(std::string path);

    // One step of the transfers and the deliveries of finished requests; the Network pump calls it.
    void Pump();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace Engine
