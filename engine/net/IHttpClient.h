#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace Engine {

// The answer of a request: the request with its final state, error text and timing, and the response,
// which is null unless the state is Finished.
using HttpCompletion = std::function<void(const HttpRequest& request, const HttpResponse* response)>;

// Called for every request sent through Send: OnSending as the first step of sending it, OnFinished when it
// has finished, just before its completion callback. Either may be empty.
struct HttpHook {
    std::function<void(const HttpRequest& request)> OnSending;
    std::function<void(const HttpRequest& request, const HttpResponse* response)> OnFinished;
};

// The app's HTTP client. Everything runs on the main thread: requests progress, and completion callbacks
// (with the hook's OnFinished just before them) arrive from the client's per-frame pump, never from inside
// the call that sent, aborted or cancelled them. Only the hook's OnSending runs inside Send, as its first step.
// A callback that throws is logged and the client goes on.
class IHttpClient {
public:
    static constexpr double DefaultRequestTimeoutSeconds = 60;
    static constexpr double DefaultConnectTimeoutSeconds = 20;
    // The largest answer body a request sent through Send takes unless it sets its own maxResponseBytes: API
    // answers are small, and a hostile or broken server must not fill the memory.
    static constexpr std::uint64_t MaxAnswerBytes = 8u * 1024 * 1024;

    virtual ~IHttpClient() = default;

    // Sends a request under the client's settings: the hook sees it, and the global request timeout applies
    // unless the request has its own; the connect timeout always applies, and so does the byte cap
    // (MaxAnswerBytes unless the request has its own): past it the transfer stops at once and the request ends
    // in Error with byteCapExceeded. Returns the live request (its id, state and bytes received so far).
    virtual std::shared_ptr<const HttpRequest> Send(HttpRequest request, HttpCompletion onFinished) = 0;

    // The plain web request, outside the client's settings: no hook, no global timeouts (only the request's
    // own timeoutSeconds), not ended by AbortAll. Used for picture downloads and the avatar upload.
    virtual std::shared_ptr<const HttpRequest> SendWebRequest(HttpRequest request, HttpCompletion onFinished) = 0;

    // A GET for a picture's bytes as a web request: ends TimedOut after timeoutSeconds, and in Error with
    // byteCapExceeded as soon as more than maxBytes have arrived (0: no cap). bytesReceived of the returned
    // request grows while it runs.
    virtual std::shared_ptr<const HttpRequest> DownloadPicture(std::string url, double timeoutSeconds,
                                                               std::uint64_t maxBytes, HttpCompletion onFinished) = 0;

    // Stops one request without calling its hook or its callback (its owner is going away).
    virtual void Cancel(std::uint64_t requestId) = 0;
    // Ends every request sent through Send as Aborted; their hook and callbacks run at the next pump.
    virtual void AbortAll() = 0;
    // Stops every request without callbacks and refuses new ones (they end in Error at the next pump) until
    // Reset.
    virtual void Shutdown() = 0;
    // Back to the start: every request stopped without callbacks, accepting requests, default timeouts, no
    // hook.
    virtual void Reset() = 0;

    // Global timeouts in seconds for requests sent through Send; 0 or less means no limit.
    virtual void SetTimeouts(double requestSeconds, double connectSeconds) = 0;
    virtual double RequestTimeoutSeconds() const = 0;
    virtual double ConnectTimeoutSeconds() const = 0;

    // Replaces the hook (one per client).
    virtual void SetHook(HttpHook hook) = 0;

    // Requests sent and not yet delivered.
    virtual size_t ActiveRequests() const = 0;
};

}  // namespace Engine
