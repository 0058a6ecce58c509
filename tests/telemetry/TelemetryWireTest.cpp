/*
 * Sends telemetry through the gateway and a real HTTP client to a local development server, then
 * asks that server what it accepted or refused. The fixture signs in, fills the settings and sets
 * up the gateway; the tests track items, pump the loop until the answers are in and read the
 * server's lists. Scripts make the server reply with a status, hang or close the connection. The
 * tests cover how failures are reported, how long texts are cut, how credentials are scrubbed and
 * that a failed send doesn't cause further sends.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "server/gateway/RESTUtility.h"
#include "server/interactor/ApplicationSettings.h"
#include "telemetry/entity/TelemetryDeviceId.h"
#include "telemetry/entity/TelemetryHost.h"
#include "telemetry/gateway/TelemetryGateway.h"
#include "telemetry/interactor/TelemetryExceptionHandler.h"
#include "tests/support/DevServerRig.h"
#include "tests/support/LogCapture.h"

namespace {

using Korvane::Gateway::Telemetry::TelemetryGateway;
using nlohmann::json;

// The gateway on the real HTTP client against devserver's ingestion route over TLS, on "localhost" as the
// run's settings name it (the other services use 127.0.0.1).
class TelemetryWire : public TestSupport::DevServerRig {
protected:
    // The base class must go first, since the server, client and loop come from it; if it skipped
    // or failed, nothing below can run. The settings have to be complete before gateway.Setup
    // reads them. The access token from the sign-in is kept for the scrubbing test.
    void SetUp() override {
        DevServerRig::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        json account = server().Post("/game/token", {{"deviceId", DeviceId}});
        ASSERT_TRUE(account.contains("accessToken")) << account.dump();
        accessToken = account["accessToken"];
        loop.Clock().SetOffset(std::chrono::hours(2));
        // The hang test relies on the 7 seconds set here: it looks once before and once after that
        // limit.
        client->SetTimeouts(7, 5);
        track = "https://localhost:" + std::to_string(server().Port()) + "/v2/track";
        settings.telemetryTrackUrl = track;
        settings.telemetryInstrumentationKeys = {{Korvane::Entity::ServerConnectionType::Production, ProductionKey}};
        TelemetryGateway::DeviceData device;
        device.deviceId = DeviceId;
        device.deviceModel = "Acme Box 2";
        device.operatingSystemFamily = "Linux";
        device.operatingSystem = "Linux 6.1";
        device.deviceType = "Desktop";
        device.buildNumber = "1";
        gateway.Setup(settings, *client, loop.Clock(), device);
    }
    // Runs even when SetUp returned early, so Dispose may meet a gateway that was never set up.
    // The gateway goes before the base class takes down what it was using. The telemetry domain is
    // static and would otherwise carry over into later tests.
    void TearDown() override {
        gateway.Dispose();
        Korvane::Entity::Telemetry::TelemetryHost::SetTelemetryDomain(
            std::string(Korvane::Entity::Telemetry::TelemetryHost::DefaultDomain));
        DevServerRig::TearDown();
    }

    // Asks the server anew on every call, so the result can grow between two calls while sends are
    // still under way.
    json Accepted() { return server().Get("/telemetry")["items"]; }
    json Refused() { return server().Get("/telemetry")["refused"]; }
    // The accepted envelope of that name (the first one).
    json ByKind(std::string_view name) {
        for (const auto& item : Accepted()) {
            if (item["name"] == name) return item;
        }
        return nullptr;
    }
    // Counts the requests that reached the route, whatever became of them, including those left
    // hanging or closed.
    size_t Posts() { return server().Requests("/v2/track").size(); }

    // The result stays empty if the callback never came, which keeps "no answer" apart from a
    // reported failure. The loop has to be pumped for the callback to arrive.
    std::optional<bool> SendLostFocus() {
        std::optional<bool> outcome;
        gateway.TrackEvent("Lost focus", "Event", "Lost focus", [&](bool ok) { outcome = ok; });
        EXPECT_TRUE(PumpUntil([&] { return outcome.has_value(); }));
        return outcome;
    }

    static constexpr const char* DeviceId = "5f0c2d9e8a7b6c5d4e3f2a1b0c9d8e7f";
    static constexpr const char* ProductionKey = "d1f7b3e9-5a2c-4d8f-96e1-3c7a9f5b2d84";
    TestSupport::LogCapture log;
    std::string accessToken;
    std::string track;
    Korvane::Interactor::ApplicationSettings settings;
    TelemetryGateway gateway;
};

TEST_F(TelemetryWire, LostFocusIsAcceptedAndEveryFailureOfTheServiceReadsAsFalse) {
    EXPECT_EQ(SendLostFocus(), std::optional<bool>(true));
    json items = Accepted();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]["data"]["baseData"]["name"], "[Mobile] Lost focus");
    EXPECT_EQ(items[0]["data"]["baseData"]["properties"]["Event"], "Lost focus");
    EXPECT_EQ(Refused().size(), 0u);

    // The 204 row shows that success doesn't depend on the status being exactly 200.
    struct Case {
        const char* what;
        json script;
        bool expected;
    };
    const Case cases[] = {
        {"204", {{"path", "/v2/track"}, {"action", "reply"}, {"status", 204}}, true},
        {"500", {{"path", "/v2/track"}, {"action", "reply"}, {"status", 500}}, false},
        // The HTTP library tries a request once more on a fresh connection when a reused one closes.
        {"closed socket", {{"path", "/v2/track"}, {"action", "close"}, {"times", 2}}, false},
    };
    for (const auto& c : cases) {
        server().Script(c.script);
        EXPECT_EQ(SendLostFocus(), std::optional<bool>(c.expected)) << c.what;
    }
}

TEST_F(TelemetryWire, AServiceThatHangsPastTheRequestTimeoutReadsAsFalse) {
    server().Script({{"path", "/v2/track"}, {"action", "hang"}});
    std::optional<bool> outcome;
    gateway.TrackEvent("Lost focus", "Event", "Lost focus", [&](bool ok) { outcome = ok; });
    // Waits for the request to reach the server before moving the clock, so that the steps below
    // measure the request's own timeout.
    ASSERT_TRUE(PumpUntil([&] { return Posts() == 1; }));
    // At 6.5 s the 7 s limit hasn't passed and there must be no outcome; one more second makes 7.5
    // s and the callback has to report false.
    loop.Step(6.5);
    EXPECT_FALSE(outcome.has_value());
    loop.Step(1);
    ASSERT_TRUE(PumpUntil([&] { return outcome.has_value(); }));
    EXPECT_EQ(outcome, std::optional<bool>(false));
}

TEST_F(TelemetryWire, ACorrelationGivesTheNextEventItsOperationAndCutsArriveWhole) {
    // Each euro sign takes three bytes, so the text is 1200 characters but 3600 bytes. A cut that
    // counted bytes could split a character; a cut to 1000 characters must leave exactly 3000
    // bytes.
    std::string euros;
    for (int i = 0; i < 1200; ++i) euros += "\xE2\x82\xAC";
    Korvane::Entity::DateTime at =
        std::chrono::time_point_cast<Korvane::Entity::TimeSpan>(Engine::VirtualClock::DefaultStart());
    gateway.TrackCorrelation(euros, "X", "Y", "timing", "now", "d\xC3\xA9" + euros, std::chrono::milliseconds(250), at);
    EXPECT_EQ(SendLostFocus(), std::optional<bool>(true));
    // Counting both lists ends the wait as soon as the server has judged both items, so a refusal
    // is reported with its content by the next check and not as a timeout.
    ASSERT_TRUE(PumpUntil([&] { return Accepted().size() + Refused().size() == 2; }));
    ASSERT_EQ(Refused().size(), 0u) << Refused().dump();
    json correlation = ByKind("RequestData"), event = ByKind("EventData");
    std::string name = correlation["data"]["baseData"]["name"];
    EXPECT_EQ(name.size(), 3000u);  // the last 1000 characters, each whole
    // The X and Y passed to TrackCorrelation must turn up as the operation and parent of the event
    // tracked after it.
    EXPECT_EQ(event["tags"]["ai.operation.id"], "X");
    EXPECT_EQ(event["tags"]["ai.operation.parentId"], "Y");
}

TEST_F(TelemetryWire, TheRawIdentifierAndABearerTokenArriveScrubbed) {
    // The secrets are placed in an event name, a property, an exception message and a JSON body,
    // since each is a separate way out. There is no callback to wait for here, so the wait below
    // counts items on the server.
    gateway.TrackEvent(std::string("Signed in as ") + DeviceId, "Header", "Authorization: Bearer " + accessToken, nullptr);
    gateway.TrackException("userinfo refused Bearer " + accessToken + " for " + DeviceId, "at Login()", "Error");
    gateway.TrackCorrelation("HttpResponse - token", "X", "Y", "", "",
                             R"({"access_token":")" + accessToken + R"(","username":")" + DeviceId + "\"}", {}, {});
    ASSERT_TRUE(PumpUntil([&] { return Accepted().size() + Refused().size() == 3; }));
    // This is what covers the exception and the correlation: their texts aren't compared, but the
    // route refuses a body that carries the raw identifier.
    EXPECT_EQ(Refused().size(), 0u) << Refused().dump();
    std::string hash = Korvane::Entity::Telemetry::TelemetryDeviceId::Hash(DeviceId);
    json event = ByKind("EventData");
    EXPECT_EQ(event["data"]["baseData"]["name"], "[Mobile] Signed in as " + hash);
    EXPECT_EQ(event["data"]["baseData"]["properties"]["Header"], "Authorization: Bearer ***");
    // The test never set this property. The gateway adds it, and it must hold the hash like the
    // device tag does.
    EXPECT_EQ(event["data"]["baseData"]["properties"]["DeviceId"], hash);
    EXPECT_EQ(event["tags"]["ai.device.id"], hash);
}

TEST_F(TelemetryWire, TheServiceRefusesAnUnscrubbedCredential) {
    // The route's own check, so that the test above proves something: a raw identifier is refused.
    Engine::HttpRequest request;
    request.method = Engine::HttpMethod::Post;
    request.url = track;
    request.headers.Set("Content-Type", "application/json");
    request.body = std::string(R"({"iKey":"x","note":")") + DeviceId + "\"}";
    bool done = false;
    int status = 0;
    // Goes straight to the client, past the gateway and its scrubbing. The response is null if
    // none arrived; -1 then tells that case from a real status.
    client->Send(std::move(request), [&](const Engine::HttpRequest&, const Engine::HttpResponse* r) {
        done = true;
        status = r ? r->statusCode : -1;
    });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    EXPECT_EQ(status, 400);
    ASSERT_EQ(Refused().size(), 1u);
    EXPECT_EQ(Refused()[0]["reason"], "body carries a credential");
}

TEST_F(TelemetryWire, AFailingServiceAndOneErrorLineMakeOnePostAndNoLoop) {
    // The address and the hook must be in place before the first error is logged. The address is
    // static, so the end of the test clears it again.
    Korvane::Gateway::RESTUtility::TelemetryUrl = track;
    Korvane::Gateway::RESTUtility::Install(*client);
    Korvane::Interactor::Tracking::Telemetry::TelemetryExceptionHandler hook;
    hook.Inject(gateway);
    hook.OnInjected();
    server().Script({{"path", "/v2/track"}, {"action", "close"}, {"times", 0}});
    Engine::Log::Error("Something went wrong");
    // The failed send's own error line names the telemetry address, so it never becomes an item itself.
    loop.Step(2);
    // Waits for the send to end as well as to arrive, because the failure, and any error line it
    // logs, comes after the post was counted.
    ASSERT_TRUE(PumpUntil([&] { return Posts() >= 1 && client->ActiveRequests() == 0; }));
    // Gives a second post time to appear, in case the failure had been turned into a new item.
    loop.Step(2);
    EXPECT_EQ(Posts(), 1u);
    // The same rule without a real failure: an error line that contains the telemetry address must
    // not be sent.
    Engine::Log::Error("Req POST " + track + " failed");
    loop.Step(1);
    EXPECT_EQ(Posts(), 1u);
    hook.Dispose();
    client->SetHook({});
    Korvane::Gateway::RESTUtility::TelemetryUrl.clear();
}

}  // namespace
