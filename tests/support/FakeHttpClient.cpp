/*
 * Stands in for the HTTP client by keeping each request in a list, where its index is the handle
 * for answering it. The send methods go through Record; answers, failures and delivered aborts go
 * through Finish, which updates the shared request and then runs the hook and the completion. Pump
 * delivers queued aborts first and then applies the automatic replies. Cancel and Shutdown bypass
 * Finish, so they end requests without a callback. The answered flag ties these paths together:
 * once set, a request cannot be finished again.
 */
#include "tests/support/FakeHttpClient.h"

#include <stdexcept>

#include "engine/core/CallbackGuard.h"
#include "engine/net/HttpStatus.h"

namespace TestSupport {

using Engine::HttpRequest;
using Engine::HttpRequestState;

// Without a main loop nothing pumps by itself: the test has to call Pump, and request times stay
// at the default value.
FakeHttpClient::FakeHttpClient(Engine::MainLoop* loop) : loop(loop) {
    if (loop) pump = loop->AddPump(Engine::PumpOrder::Network, "FakeHttpClient", [this] { Pump(); });
}

// The pump callback captures this, so it has to be gone before the members are.
FakeHttpClient::~FakeHttpClient() { pump.Dispose(); }

Engine::UtcTime FakeHttpClient::Now() const {
    return loop ? loop->Clock().UtcNow() : Engine::UtcTime{};
}

std::shared_ptr<const HttpRequest> FakeHttpClient::Record(HttpRequest request, Engine::HttpCompletion onFinished,
                                                          bool webRequest) {
    // The caller, the list and later callbacks share this one object, so the caller sees state
    // changes through the pointer it gets back.
    auto live = std::make_shared<HttpRequest>(std::move(request));
    live->id = nextId++;
    live->state = HttpRequestState::Processing;
    live->timing.start = Now();
    calls.push_back(Call{live, std::move(onFinished), webRequest});
    auto onSending = hook.OnSending;  // the hook may replace itself
    if (!webRequest && onSending) Engine::RunGuarded("[FakeHttpClient] hook", [&] { onSending(*live); });
    // After Shutdown a request is still recorded, but it is queued so that the next Pump ends it
    // as an error.
    if (shutDown) toAbort.push_back(calls.size() - 1);
    return live;
}

std::shared_ptr<const HttpRequest> FakeHttpClient::Send(HttpRequest request, Engine::HttpCompletion onFinished) {
    return Record(std::move(request), std::move(onFinished), false);
}

std::shared_ptr<const HttpRequest> FakeHttpClient::SendWebRequest(HttpRequest request,
                                                                  Engine::HttpCompletion onFinished) {
    return Record(std::move(request), std::move(onFinished), true);
}

std::shared_ptr<const HttpRequest> FakeHttpClient::DownloadPicture(std::string url, double timeoutSeconds,
                                                                   std::uint64_t maxBytes,
                                                                   Engine::HttpCompletion onFinished) {
    HttpRequest request;
    request.url = std::move(url);
    request.timeoutSeconds = timeoutSeconds;
    // A limit of 0 means none was given, so the request keeps its default.
    if (maxBytes > 0) request.maxResponseBytes = maxBytes;
    return Record(std::move(request), std::move(onFinished), true);
}

// Marks the request answered without running its completion; a later Respond on it throws. An
// unknown or already answered id changes nothing.
void FakeHttpClient::Cancel(std::uint64_t requestId) {
    for (auto& call : calls) {
        if (call.request->id == requestId && !call.answered) {
            call.cancelled = true;
            call.answered = true;
            call.request->state = HttpRequestState::Aborted;
            call.request->error = "Cancelled";
        }
    }
}

// Only queues the aborts: the requests stay pending, and their completions run at the next Pump.
// Web requests are left out.
void FakeHttpClient::AbortAll() {
    ++abortAllCalls;
    for (size_t i = 0; i < calls.size(); ++i) {
        if (!calls[i].answered && !calls[i].webRequest) toAbort.push_back(i);
    }
}

// Unlike AbortAll, this ends web requests too, at once and without callbacks.
void FakeHttpClient::Shutdown() {
    ++shutdownCalls;
    shutDown = true;
    for (auto& call : calls) {
        if (!call.answered) {
            call.cancelled = true;
            call.answered = true;
            call.request->state = HttpRequestState::Aborted;
            call.request->error = "Shut down";
        }
    }
}

// Opens the client again with default timeouts and no hook. Recorded calls, automatic replies and
// queued aborts stay, and ids go on counting.
void FakeHttpClient::Reset() {
    ++resetCalls;
    shutDown = false;
    requestTimeout = DefaultRequestTimeoutSeconds;
    connectTimeout = DefaultConnectTimeoutSeconds;
    hook = {};
}

void FakeHttpClient::SetTimeouts(double requestSeconds, double connectSeconds) {
    requestTimeout = requestSeconds;
    connectTimeout = connectSeconds;
}

size_t FakeHttpClient::ActiveRequests() const {
    size_t n = 0;
    for (auto& call : calls) n += !call.answered;
    return n;
}

std::optional<size_t> FakeHttpClient::FindPending(std::string_view urlContains) const {
    for (size_t i = 0; i < calls.size(); ++i) {
        if (!calls[i].answered && calls[i].request->url.find(urlContains) != std::string::npos) return i;
    }
    return std::nullopt;
}

// Returns an index and not a pointer, because a later send may move the list's elements.
size_t FakeHttpClient::OnlyPending() const {
    std::optional<size_t> found;
    for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].answered) continue;
        if (found) throw std::logic_error("FakeHttpClient: more than one request is pending");
        found = i;
    }
    if (!found) throw std::logic_error("FakeHttpClient: no request is pending");
    return *found;
}

std::vector<std::string> FakeHttpClient::FormOf(const HttpRequest& request) {
    std::vector<std::string> out;
    for (auto& f : request.form) out.push_back(f.name + "=" + f.value);
    return out;
}

void FakeHttpClient::Respond(size_t index, int status, std::string body, Engine::HttpHeaders headers,
                             std::string reason) {
    Engine::HttpResponse response;
    response.statusCode = status;
    response.reason = reason.empty() ? std::string(Engine::HttpStatusPhrase(status)) : std::move(reason);
    response.httpVersion = "1.1";
    response.headers = std::move(headers);
    response.body = std::move(body);
    Finish(index, HttpRequestState::Finished, {}, std::move(response));
}

// Copies the reply's fields, so one automatic reply can answer many requests.
void FakeHttpClient::Respond(size_t index, const Reply& reply) {
    Respond(index, reply.status, reply.body, reply.headers, reply.reason);
}

void FakeHttpClient::FailNoResponse(size_t index, std::string error) {
    Finish(index, HttpRequestState::Error, std::move(error), std::nullopt);
}

void FakeHttpClient::FailTimeout(size_t index) {
    Finish(index, HttpRequestState::TimedOut, "Request timed out: Timeout", std::nullopt);
}

void FakeHttpClient::AutoReply(std::string urlContains, std::optional<Reply> reply) {
    rules.push_back(Rule{std::move(urlContains), std::move(reply)});
}

void FakeHttpClient::Pump() {
    // The queue is emptied before any callback runs, so an abort queued by a callback waits for
    // the next Pump and does not disturb this loop.
    auto aborts = std::move(toAbort);
    toAbort.clear();
    for (size_t index : aborts) {
        // A request may have been queued twice, or cancelled or answered since it was queued;
        // Finish would throw on it.
        if (calls.at(index).answered) continue;
        // The outcome depends on the state at delivery: a request queued while shut down ends as
        // Aborted if Reset came before this Pump.
        Finish(index, shutDown ? HttpRequestState::Error : HttpRequestState::Aborted,
               shutDown ? "The HTTP client is shut down" : "Request aborted", std::nullopt);
    }
    // Answers may send new requests; those wait for the next pump, as with the real client.
    size_t count = calls.size();
    for (size_t i = 0; i < count; ++i) {
        if (calls[i].answered) continue;
        // Walks from the newest rule, so a later rule for "/login" that replies 500 overrides an
        // earlier one that replies 200. The break after the answer also means the iterator is not
        // used again if a callback added or cleared rules.
        for (auto rule = rules.rbegin(); rule != rules.rend(); ++rule) {
            if (calls[i].request->url.find(rule->urlContains) == std::string::npos) continue;
            if (rule->reply) {
                Respond(i, *rule->reply);
            } else {
                FailNoResponse(i);
            }
            break;
        }
    }
}

// Ends one request, whatever the outcome. An index out of range throws from at(), and a second
// answer throws logic_error.
void FakeHttpClient::Finish(size_t index, HttpRequestState state, std::string error,
                            std::optional<Engine::HttpResponse> response) {
    auto& call = calls.at(index);
    if (call.answered) throw std::logic_error("FakeHttpClient: request " + std::to_string(index) + " already answered");
    // Set before the callbacks, so one that calls back into the client finds this request already
    // done.
    call.answered = true;
    auto request = call.request;
    request->state = state;
    request->error = std::move(error);
    if (response) request->bytesReceived = response->body.size();
    // The limit itself is allowed: with a cap of 10, a body of 10 bytes passes and one of 11
    // becomes an error. The callbacks then get a null response, while bytesReceived still holds
    // 11.
    if (response && request->maxResponseBytes && response->body.size() > *request->maxResponseBytes) {
        request->state = HttpRequestState::Error;
        request->byteCapExceeded = true;
        request->error = "The answer exceeded the byte limit";
        response.reset();
    }
    request->timing.end = Now();
    const Engine::HttpResponse* answer = response ? &*response : nullptr;
    // Copied out for the same reason as the callbacks below: after the hook has run, the call
    // reference may no longer be valid.
    bool webRequest = call.webRequest;
    auto onFinished = call.onFinished;  // a callback may send more requests, which moves `calls`
    auto onHook = hook.OnFinished;
    // The hook runs before the completion, and on failures too, with a null answer. Web requests
    // skip it.
    if (!webRequest && onHook) {
        Engine::RunGuarded("[FakeHttpClient] hook", [&] { onHook(*request, answer); });
    }
    if (onFinished) Engine::RunGuarded("[FakeHttpClient] completion", [&] { onFinished(*request, answer); });
}

}  // namespace TestSupport
