// Timeouts, aborts, the hook, shutdown and byte caps of the HTTP client, against the loopback game server.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "tests/engine/net/HttpTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace Engine;
using HttpTests::HttpFixture;
using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// What a completion callback was given, copied so that it can be checked after the callback has
// returned. The call count separates never, once and twice, which the other fields cannot.
struct Seen {
    int calls = 0;
    HttpRequestState state = HttpRequestState::Initial;
    std::string error;
    bool hadResponse = false;
    int status = 0;
    std::uint64_t bytes = 0;
    bool capExceeded = false;
    std::string body;
};

// Builds a completion that writes into the given record by reference, so the record must outlive
// the request. A missing response is stored as status 0 and an empty body, with hadResponse
// telling it from a real empty answer.
HttpCompletion Record(Seen& seen) {
    return [&seen](const HttpRequest& r, const HttpResponse* response) {
        ++seen.calls;
        seen.state = r.state;
        seen.error = r.error;
        seen.hadResponse = response != nullptr;
        seen.status = response ? response->statusCode : 0;
        seen.body = response ? response->body : "";
        seen.bytes = r.bytesReceived;
        seen.capExceeded = r.byteCapExceeded;
    };
}

class HttpLifecycleTest : public HttpFixture {
protected:
    HttpRequest Get(const std::string& path) {
        HttpRequest r;
        r.url = server().BaseUrl() + path;
        return r;
    }
    // Waits (real time) until the server has the request, so that a later virtual-time step finds it running.
    bool Arrived(const std::string& path, size_t count = 1) {
        return PumpUntil([&] { return server().Requests(path).size() >= count; });
    }
    // Steps virtual time until `seconds` after `since` (a RealtimeSinceStartup reading), whatever the wait for
    // the wire took.
    void StepTo(double since, double seconds) {
        // If the request went out at 10.0, the target is 6.9 seconds later and the clock already
        // reads 10.3, this steps 6.6. When the target has passed, it does nothing.
        double left = since + seconds - loop.Time().RealtimeSinceStartup();
        if (left > 0) loop.Step(left);
    }
};

TEST_F(HttpLifecycleTest, AnAnswerThatHangsPastTheTimeoutEndsTimedOut) {
    struct Case {
        const char* name;
        double global;
        std::optional<double> own;
        double firesAfter;
    };
    // The second case shows that a request's own limit replaces the global one, even when it is
    // longer.
    const std::vector<Case> cases = {{"global 7 s", 7, std::nullopt, 7}, {"own 15 s over global 7 s", 7, 15, 15}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases use the same path, so a request left over from the first would let Arrived
        // return too early in the second.
        server().Reset();
        server().Script({{"path", "/hang"}, {"action", "hang"}});
        client->SetTimeouts(c.global, 5);
        Seen seen;
        auto request = Get("/hang");
        request.timeoutSeconds = c.own;
        // The clock is read before sending because waiting for the server may move it, and the
        // limit counts from the send.
        double sentAt = loop.Time().RealtimeSinceStartup();
        client->Send(request, Record(seen));
        ASSERT_TRUE(Arrived("/hang"));
        StepTo(sentAt, c.firesAfter - 0.1);  // just short of the limit: still running
        EXPECT_EQ(seen.calls, 0);
        StepTo(sentAt, c.firesAfter + 0.1);
        ASSERT_EQ(seen.calls, 1);
        EXPECT_EQ(seen.state, HttpRequestState::TimedOut);
        EXPECT_THAT(seen.error, HasSubstr("Timeout"));
        EXPECT_FALSE(seen.hadResponse);
        EXPECT_EQ(client->ActiveRequests(), 0u);
    }
}

TEST_F(HttpLifecycleTest, APeerThatNeverCompletesTheConnectionHitsTheConnectTimeout) {
    // A listening socket that nobody serves: TCP connects, the TLS handshake never gets an answer.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // The port stays 0, which lets the system pick a free one. getsockname then writes the chosen
    // port back into addr for the URL.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // The kernel completes TCP connections for a listening socket by itself, so no accept is
    // needed.
    ASSERT_EQ(::listen(fd, 4), 0);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    // The connect limit of 5 seconds is shorter than the request limit of 7, so the timeout
    // between 4.9 and 5.1 seconds can only be the connect limit.
    client->SetTimeouts(7, 5);
    Seen seen;
    HttpRequest request;
    request.url = "https://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/x";
    client->Send(request, Record(seen));
    loop.Step(4.9);
    EXPECT_EQ(seen.calls, 0);
    loop.Step(0.2);
    ASSERT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.state, HttpRequestState::TimedOut);
    EXPECT_THAT(seen.error, HasSubstr("Timeout"));
    // Separates a connect timeout from an ordinary one, which ends in the same state.
    EXPECT_THAT(seen.error, HasSubstr("connection"));
    ::close(fd);
}

TEST_F(HttpLifecycleTest, HookRunsFirstWhenSendingAndAgainJustBeforeTheCompletion) {
    std::vector<std::string> events;
    // Keeps only the last part of the path, so /echo/a is recorded as /a and the server's port
    // does not matter.
    client->SetHook({[&](const HttpRequest& r) { events.push_back("sending " + r.url.substr(r.url.rfind('/'))); },
                     [&](const HttpRequest& r, const HttpResponse* response) {
                         events.push_back("finished " + r.url.substr(r.url.rfind('/')) + " " +
                                          std::string(HttpRequestStateName(r.state)) + " " +
                                          (response ? std::to_string(response->statusCode) : "none"));
                     }});
    server().Script({{"path", "/drop"}, {"action", "close"}});
    int done = 0;
    client->Send(Get("/echo/a"), [&](const HttpRequest&, const HttpResponse*) {
        events.push_back("completion /a");
        ++done;
    });
    // Marks the moment Send returns. It must land after the sending hook and before the
    // completion, which shows that the hook runs inside Send and the completion does not.
    events.push_back("after Send");
    client->Send(Get("/drop"), [&](const HttpRequest&, const HttpResponse*) {
        events.push_back("completion /drop");
        ++done;
    });
    // Web requests are outside the hook.
    client->SendWebRequest(Get("/echo/web"), [&](const HttpRequest&, const HttpResponse*) { ++done; });
    ASSERT_TRUE(PumpUntil([&] { return done == 3; }));
    // Two sending lines, one marker, two finished lines and two completions make seven. The web
    // request adds none.
    ASSERT_EQ(events.size(), 7u);
    EXPECT_THAT(std::vector<std::string>(events.begin(), events.begin() + 3),
                ElementsAre("sending /a", "after Send", "sending /drop"));
    // Each finished line comes straight before its own completion, whatever the order of the answers.
    for (size_t i = 3; i < events.size(); i += 2) {
        if (events[i] == "finished /a Finished 200") {
            EXPECT_EQ(events[i + 1], "completion /a");
        } else {
            EXPECT_EQ(events[i], "finished /drop Error none");
            EXPECT_EQ(events[i + 1], "completion /drop");
        }
    }
}

TEST_F(HttpLifecycleTest, TimingRunsOnTheAppClockAndMeasuresTheStages) {
    Seen seen;
    HttpTiming timing;
    // Read straight before sending. The app clock does not move in between, so the recorded start
    // can be compared for equality.
    auto start = loop.Clock().UtcNow();
    client->Send(Get("/echo/t"), [&](const HttpRequest& r, const HttpResponse*) {
        timing = r.timing;
        ++seen.calls;
    });
    ASSERT_TRUE(PumpUntil([&] { return seen.calls == 1; }));
    EXPECT_EQ(timing.start, start);
    EXPECT_GT(timing.end, timing.start);
    EXPECT_GT(timing.Duration().count(), 0);
    EXPECT_GT(timing.totalSeconds, 0);
    // The stages are parts of the whole, so their sum may not exceed the total. The rest is the
    // time spent sending and receiving.
    EXPECT_GE(timing.totalSeconds, timing.dnsSeconds + timing.connectSeconds + timing.tlsSeconds);
    EXPECT_THAT(timing.Summary(), HasSubstr("TLS: "));
    EXPECT_THAT(timing.Summary(), HasSubstr("Total: "));
}

TEST_F(HttpLifecycleTest, AbortAllEndsClientRequestsAndLeavesWebRequestsRunning) {
    // One prefix rule covers all three requests, so none of them can finish by itself.
    server().Script({{"pathPrefix", "/hang"}, {"action", "hang"}, {"times", 0}});
    std::vector<std::string> order;
    // The sending hook is left empty, so the list records only endings.
    client->SetHook({nullptr, [&](const HttpRequest& r, const HttpResponse*) { order.push_back("hook " + r.url); }});
    Seen a, b, web;
    client->Send(Get("/hang/a"), [&](const HttpRequest& r, const HttpResponse* p) {
        order.push_back("done " + r.url);
        Record(a)(r, p);
    });
    client->Send(Get("/hang/b"), Record(b));
    auto webRequest = client->SendWebRequest(Get("/hang/web"), Record(web));
    // All three must have reached the server first, so that AbortAll meets running requests, not
    // ones still being set up.
    ASSERT_TRUE(PumpUntil([&] { return server().Get("/requests?pathPrefix=/hang")["requests"].size() == 3; }));
    client->AbortAll();
    EXPECT_EQ(a.calls + b.calls, 0);  // never from inside AbortAll
    // Aborted requests report on the next frame, with the hook ahead of the completion as for any
    // other ending.
    loop.Frames(1);
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 1);
    EXPECT_EQ(a.state, HttpRequestState::Aborted);
    EXPECT_FALSE(a.hadResponse);
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], "hook " + server().BaseUrl() + "/hang/a");
    EXPECT_EQ(order[1], "done " + server().BaseUrl() + "/hang/a");
    EXPECT_EQ(webRequest->state, HttpRequestState::Processing);
    EXPECT_EQ(client->ActiveRequests(), 1u);
    // Cancel stops it without a callback.
    client->Cancel(webRequest->id);
    loop.Frames(3);
    EXPECT_EQ(web.calls, 0);
    EXPECT_EQ(client->ActiveRequests(), 0u);
}

TEST_F(HttpLifecycleTest, ShutdownDropsCallbacksAndRefusesUntilReset) {
    server().Script({{"path", "/hang"}, {"action", "hang"}});
    Seen pending, refused, after;
    client->SetTimeouts(7, 5);
    client->Send(Get("/hang"), Record(pending));
    ASSERT_TRUE(Arrived("/hang"));
    client->Shutdown();
    // A request sent after shutdown still gets its callback, as an error on a later frame, so
    // callers are not left waiting. The server must never see it.
    client->Send(Get("/echo/refused"), Record(refused));
    loop.Frames(2);
    EXPECT_EQ(pending.calls, 0);
    ASSERT_EQ(refused.calls, 1);
    EXPECT_EQ(refused.state, HttpRequestState::Error);
    EXPECT_FALSE(refused.hadResponse);
    EXPECT_TRUE(server().Requests("/echo/refused").empty());

    // Sending becomes possible again, and the limits of 7 and 5 seconds set earlier go back to the
    // defaults.
    client->Reset();
    EXPECT_EQ(client->RequestTimeoutSeconds(), IHttpClient::DefaultRequestTimeoutSeconds);
    EXPECT_EQ(client->ConnectTimeoutSeconds(), IHttpClient::DefaultConnectTimeoutSeconds);
    client->Send(Get("/echo/after"), Record(after));
    ASSERT_TRUE(PumpUntil([&] { return after.calls == 1; }));
    EXPECT_EQ(after.state, HttpRequestState::Finished);
    // Goes far beyond the first request's 7-second limit, so a timer that had survived the
    // shutdown would show itself here.
    loop.Step(61);
    EXPECT_EQ(pending.calls, 0);  // the request stopped by the shutdown never reports
}

TEST_F(HttpLifecycleTest, ACallbackThatThrowsIsLoggedAndTheOthersStillRun) {
    TestSupport::LogCapture logs;
    // This hook throws for each finished request, before the completion gets its turn.
    client->SetHook({nullptr, [](const HttpRequest&, const HttpResponse*) { throw std::runtime_error("hook broke"); }});
    int delivered = 0;
    client->Send(Get("/echo/1"), [&](const HttpRequest&, const HttpResponse*) {
        ++delivered;
        throw std::runtime_error("completion broke");
    });
    client->Send(Get("/echo/2"), [&](const HttpRequest&, const HttpResponse*) { ++delivered; });
    ASSERT_TRUE(PumpUntil([&] { return delivered == 2; }));
    // The hook throws once for each of the two requests and the first completion throws once. Both
    // completions still ran, so one failing callback blocks neither its own request nor the next.
    EXPECT_EQ(logs.Count(LogType::Exception), 3u);
    EXPECT_TRUE(logs.Contains("completion broke"));
}

TEST_F(HttpLifecycleTest, ACallbackMaySendCancelOrDestroyTheClient) {
    Seen second;
    std::shared_ptr<const HttpRequest> sibling;
    server().Script({{"path", "/hang"}, {"action", "hang"}});
    // The completion of the next request reads the id from this pointer, so it must be assigned
    // before any frame runs.
    sibling = client->Send(Get("/hang"), [&](const HttpRequest&, const HttpResponse*) { FAIL() << "cancelled"; });
    client->Send(Get("/echo/first"), [&](const HttpRequest&, const HttpResponse*) {
        client->Cancel(sibling->id);
        // Sending from inside a completion must work while the client is still delivering the
        // first answer.
        client->Send(Get("/echo/second"), [&](const HttpRequest& r, const HttpResponse* p) {
            // The result is recorded before the client is destroyed, because nothing after the
            // reset may use the client.
            Record(second)(r, p);
            client.reset();  // the owner goes away inside its own callback
        });
    });
    ASSERT_TRUE(PumpUntil([&] { return second.calls == 1; }));
    EXPECT_EQ(second.state, HttpRequestState::Finished);
    EXPECT_FALSE(client);
    // Gives the cancelled request and the destroyed client a chance to call back, which would fail
    // the test.
    loop.Frames(3);
}

TEST_F(HttpLifecycleTest, PictureDownloadEnforcesItsByteCapWhileTheAnswerRuns) {
    // 200,000 bytes in 16 KiB pieces, and the answer is then held open: only the cap can end it.
    server().Script({{"path", "/big.png"},
                     {"status", 200},
                     {"bodySize", 200000},
                     {"chunkBytes", 16384},
                     {"intervalMs", 20},  // slow enough that frames see it run
                     {"hold", true},
                     {"headers", {{"Content-Type", "image/png"}}}});
    server().Script({{"path", "/small.png"}, {"status", 200}, {"bodySize", 5000}});
    server().Script({{"path", "/missing.png"}, {"status", 404}, {"body", "no"}});
    Seen big, small, missing;
    // 20 is the time limit in seconds and 100000 the byte cap. The request object is kept so that
    // its progress can be read while it runs.
    auto running = client->DownloadPicture(server().BaseUrl() + "/big.png", 20, 100000, Record(big));
    client->DownloadPicture(server().BaseUrl() + "/small.png", 20, 100000, Record(small));
    client->DownloadPicture(server().BaseUrl() + "/missing.png", 20, 100000, Record(missing));
    std::uint64_t seenWhileRunning = 0;
    ASSERT_TRUE(PumpUntil([&] {
        // Only counts read before the end are kept, so the final byte count cannot pass for
        // progress.
        if (!running->IsDone()) seenWhileRunning = std::max(seenWhileRunning, running->bytesReceived);
        return big.calls && small.calls && missing.calls;
    }));
    EXPECT_EQ(big.state, HttpRequestState::Error);
    EXPECT_TRUE(big.capExceeded);
    EXPECT_FALSE(big.hadResponse);
    // The cap acts once the count has gone past it. Six full pieces are 98,304 bytes and seven are
    // 114,688, so the count ends above the cap but well before the whole body.
    EXPECT_GT(big.bytes, 100000u);
    EXPECT_LT(big.bytes, 200000u);
    EXPECT_GT(seenWhileRunning, 0u);  // progress was visible before the end
    EXPECT_EQ(small.state, HttpRequestState::Finished);
    EXPECT_EQ(small.body.size(), 5000u);
    EXPECT_EQ(small.bytes, 5000u);
    EXPECT_EQ(missing.state, HttpRequestState::Finished);  // a protocol error still is an answer
    EXPECT_EQ(missing.status, 404);
}

TEST_F(HttpLifecycleTest, PictureDownloadTimesOutOnItsOwnLimitOnly) {
    server().Script({{"path", "/slow.png"}, {"action", "hang"}});
    client->SetTimeouts(7, 5);  // the client's settings do not apply to downloads
    Seen seen;
    double sentAt = loop.Time().RealtimeSinceStartup();
    // The server sends no bytes here, so only the time limit can end the download.
    client->DownloadPicture(server().BaseUrl() + "/slow.png", 20, 0, Record(seen));
    ASSERT_TRUE(Arrived("/slow.png"));
    // At 19.9 seconds both client limits, 7 and 5, are long past, so a request still running shows
    // that only its own 20 seconds count.
    StepTo(sentAt, 19.9);
    EXPECT_EQ(seen.calls, 0);
    StepTo(sentAt, 20.1);
    ASSERT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.state, HttpRequestState::TimedOut);
    EXPECT_THAT(seen.error, HasSubstr("Timeout"));
}

}  // namespace
