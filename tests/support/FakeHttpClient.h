#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MainLoop.h"
#include "engine/core/Subscription.h"
#include "engine/net/IHttpClient.h"

namespace TestSupport {

// An HTTP recorder for unit tests of gateways: records every request (method, address, headers, form, body,
// parts) and lets the test answer each one with a status and body, with no response, or with a timeout. It
// calls the hook like the real client does (when sending, and just before the completion callback).
// Answers are delivered when the test calls Respond/Fail...; requests matching an automatic reply are
// answered at the next Network pump of the main loop that existed when the fake was made.
class FakeHttpClient final : public Engine::IHttpClient {
public:
    struct Call {
        std::shared_ptr<Engine::HttpRequest> request;
        Engine::HttpCompletion onFinished;
        bool webRequest = false;  // sent with SendWebRequest or DownloadPicture: no hook
        bool answered = false;
        bool cancelled = false;
    };

    struct Reply {
        int status = 200;
        std::string body;
        Engine::HttpHeaders headers;
        std::string reason;  // empty: the standard phrase of the status
    };

    explicit FakeHttpClient(Engine::MainLoop* loop = Engine::MainLoop::CurrentOrNull());
    ~FakeHttpClient() override;

    // IHttpClient
    std::shared_ptr<const Engine::HttpRequest> Send(Engine::HttpRequest request,
                                                    Engine::HttpCompletion onFinished) override;
    std::shared_ptr<const Engine::HttpRequest> SendWebRequest(Engine::HttpRequest request,
                                                              Engine::HttpCompletion onFinished) override;
    std::shared_ptr<const Engine::HttpRequest> DownloadPicture(std::string url, double timeoutSeconds,
                                                               std::uint64_t maxBytes,
                                                               Engine::HttpCompletion onFinished) override;
    void Cancel(std::uint64_t requestId) override;
    void AbortAll() override;
    void Shutdown() override;
    void Reset() override;
    void SetTimeouts(double requestSeconds, double connectSeconds) override;
    double RequestTimeoutSeconds() const override { return requestTimeout; }
    double ConnectTimeoutSeconds() const override { return connectTimeout; }
    void SetHook(Engine::HttpHook hook) override { this->hook = std::move(hook); }
    size_t ActiveRequests() const override;

    // What was sent, in order.
    size_t Count() const { return calls.size(); }
    const Engine::HttpRequest& Request(size_t index) const { return *calls.at(index).request; }
    const Engine::HttpRequest& Last() const { return *calls.back().request; }
    const std::vector<Call>& Calls() const { return calls; }
    // Index of the first unanswered request whose address contains the text, or nullopt.
    std::optional<size_t> FindPending(std::string_view urlContains) const;
    // Index of the only unanswered request; fails the test (via std::logic_error) when there are 0 or 2+.
    size_t OnlyPending() const;
    // The form fields of a request as name=value pairs, in order, for compact assertions.
    static std::vector<std::string> FormOf(const Engine::HttpRequest& request);

    // Answers a recorded request: Finished with this response.
    void Respond(size_t index, int status, std::string body = {}, Engine::HttpHeaders headers = {},
                 std::string reason = {});
    void Respond(size_t index, const Reply& reply);
    // Ends a recorded request without a response: Error with this text.
    void FailNoResponse(size_t index, std::string error = "Couldn't connect to server");
    // Ends a recorded request as TimedOut (its text contains "Timeout").
    void FailTimeout(size_t index);
    // From now on, answers every request whose address contains the text at the next pump (newest rule
    // first). A reply of nullopt ends it without a response.
    void AutoReply(std::string urlContains, std::optional<Reply> reply);
    void ClearAutoReplies() { rules.clear(); }
    // Answers what the automatic replies match and delivers aborted requests (the pump does this too).
    void Pump();

    Engine::HttpHook& Hook() { return hook; }
    int abortAllCalls = 0;
    int shutdownCalls = 0;
    int resetCalls = 0;
    bool IsShutDown() const { return shutDown; }

private:
    std::shared_ptr<const Engine::HttpRequest> Record(Engine::HttpRequest request, Engine::HttpCompletion onFinished,
                                                      bool webRequest);
    void Finish(size_t index, Engine::HttpRequestState state, std::string error,
                std::optional<Engine::HttpResponse> response);
    Engine::UtcTime Now() const;

    struct Rule {
        std::string urlContains;
        std::optional<Reply> reply;
    };

    Engine::MainLoop* loop;
    Engine::Subscription pump;
    std::vector<Call> calls;
    std::vector<Rule> rules;
    std::vector<size_t> toAbort;
    Engine::HttpHook hook;
    double requestTimeout = DefaultRequestTimeoutSeconds;
    double connectTimeout = DefaultConnectTimeoutSeconds;
    std::uint64_t nextId = 1;
    bool shutDown = false;
};

}  // namespace TestSupport
