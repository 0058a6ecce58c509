/*
 * Sends requests through the rig's fake HTTP client and checks what happens around them: masked
 * log lines, messages to the bridge object and the correlation telemetry event. The fixture sets
 * the timeouts and builds a tagged bridge object carrying a spy, the event handler and the
 * disconnect component. Tests play the server themselves, answering or failing a sent request by
 * its index, and then read the log, the spy and the recorded events. Telemetry's own address and a
 * missing bridge object are covered as the cases where nothing is reported.
 */
#include <gtest/gtest.h>

#include "engine/scene/SceneManager.h"
#include "server/delivery/DisconnectedFromHttpBridge.h"
#include "server/delivery/HandleHttpEventFromBridge.h"
#include "server/gateway/RESTUtility.h"
#include "server/interactor/SetHttpTimeouts.h"
#include "tests/server/ServerRig.h"
#include "tests/support/LogCapture.h"

namespace {

using Korvane::Entity::Telemetry::TelemetryEventType;
using Korvane::Gateway::RESTUtility;
using ServerTests::ServerRig;

// Counts the bridge messages that reach the bridge object.
class BridgeSpy final : public Engine::Component {
public:
    void OnMessage(std::string_view message, const std::any&) override { messages.emplace_back(message); }
    // Message names in order of arrival; the payload is not kept.
    std::vector<std::string> messages;
};

class HttpHook : public ::testing::Test {
protected:
    HttpHook() {
        timeouts.Setup(rig.http, &rig.settings);
        timeouts.Initialize();
        auto& bridge = scenes.PersistentScene().CreateRoot("Bridge");
        bridge.SetTag(RESTUtility::BridgeTag);
        spy = &bridge.AddComponent<BridgeSpy>();
        handler = &bridge.AddComponent<Korvane::Delivery::HandleHttpEventFromBridge>();
        handler->reportEvent = &rig.bus;
        // The bridge's second component takes only its connection messages and leaves the answers alone.
        bridge.AddComponent<Korvane::Delivery::DisconnectedFromHttpBridge>();
    }
    // The credentials put in here all start with "secret-", as do those the tests add, so one
    // search for that prefix finds a leak from whichever place it came.
    Engine::HttpRequest Request(std::string url) {
        Engine::HttpRequest r;
        r.method = Engine::HttpMethod::Post;
        r.url = std::move(url);
        r.headers.Set("x-tenant-id", "tenant-h");
        r.headers.Set("Authorization", "Bearer secret-access-123");
        r.headers.Set("x-correlation-id", "0123456789abcdef0123456789abcdef");
        r.headers.Set("x-parent-id", "fedcba9876543210fedcba9876543210");
        r.AddField("client_secret", "secret-client-456");
        r.AddField("refresh_token", "secret-refresh-789");
        return r;
    }
    // Returns the first correlation event, or null if there is none. The pointer leads into the
    // recorder's own list, so it must not be used after rig.events.Clear().
    const Korvane::Interactor::Tracking::TelemetricData* Correlation() {
        for (const auto& e : rig.events.events) {
            if (e.Type == TelemetryEventType::Correlation) return &e;
        }
        return nullptr;
    }

    // Declared first, so it is built before scenes, which takes its loop, and destroyed after the
    // bridge handler, which holds a pointer to its bus.
    ServerRig rig;
    TestSupport::LogCapture log;
    Engine::SceneManager scenes{rig.loop.Loop()};
    Korvane::Interactor::SetHttpTimeouts timeouts;
    BridgeSpy* spy = nullptr;
    Korvane::Delivery::HandleHttpEventFromBridge* handler = nullptr;
};

TEST_F(HttpHook, TheContainerBuildSetsTheTimeoutsAndTheHook) {
    EXPECT_EQ(rig.http.RequestTimeoutSeconds(), 7);
    EXPECT_EQ(rig.http.ConnectTimeoutSeconds(), 5);
    EXPECT_TRUE(rig.http.Hook().OnSending && rig.http.Hook().OnFinished);
    // The simulation drops both limits to two milliseconds, and the defaults must be restorable
    // afterwards. Doubles are compared with EXPECT_DOUBLE_EQ because 0.002 has no exact binary
    // form.
    timeouts.SetNoInternetSimulationTimeouts();
    EXPECT_DOUBLE_EQ(rig.http.RequestTimeoutSeconds(), 0.002);
    EXPECT_DOUBLE_EQ(rig.http.ConnectTimeoutSeconds(), 0.002);
    timeouts.SetDefaultTimeouts();
    EXPECT_EQ(rig.http.RequestTimeoutSeconds(), 7);
}

// Plants credentials in the query string, request header, form fields, reply header and reply
// body, then checks that none of them shows up in the log or in an event.
TEST_F(HttpHook, RequestsAndAnswersAreLoggedMaskedAndBridged) {
    rig.http.Send(Request("https://api.korvane.test/connect/token?access_token=secret-query-000&x=1"), nullptr);
    Engine::HttpHeaders replyHeaders;
    // Two headers of the same name must both survive and be logged on one line, joined by a comma.
    replyHeaders.Add("Set-Cookie", "a=1");
    replyHeaders.Add("Set-Cookie", "b=2");
    replyHeaders.Add("Authorization", "Bearer secret-reply-111");
    rig.http.Respond(0, 200, R"({"access_token":"secret-body-222","refresh_token":"secret-body-333"})", replyHeaders);
    EXPECT_EQ(spy->messages, (std::vector<std::string>{"OnRequest", "OnResponse"}));
    // The expected text ends at "access_token=" because the value behind it must not appear as
    // sent.
    EXPECT_TRUE(log.Contains("[RESTUtility] Req POST https://api.korvane.test/connect/token?access_token="));
    EXPECT_TRUE(log.Contains("(tenant-h)"));
    EXPECT_TRUE(log.Contains("CODE: 200 OK TIME:"));
    EXPECT_TRUE(log.Contains("Set-Cookie: a=1, b=2"));
    const auto* event = Correlation();
    ASSERT_TRUE(event);
    auto text = [&](const char* key) { return TestSupport::EventRecorder::TextOf(*event, key).value_or("<none>"); };
    EXPECT_TRUE(text("eventName").starts_with("HttpResponse - https://api.korvane.test/connect/token?access_token="));
    EXPECT_EQ(text("correlationId"), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(text("parentId"), "fedcba9876543210fedcba9876543210");
    EXPECT_EQ(text("data"), "");  // a token reply never travels
    // Only the length is compared, 28 characters with seven fraction digits, so the check does not
    // depend on the clock.
    EXPECT_EQ(text("deviceTime").size(), std::string("2026-12-26T12:00:00.0000000Z").size());
    // Joins the log and the string parameters of the recorded events, so that one search covers
    // them all. Parameters of other types are passed over.
    std::string everything = log.AllText();
    for (const auto& e : rig.events.events) {
        for (const auto& [k, v] : e.Parameters()) {
            if (auto* s = std::get_if<std::string>(&v)) everything += *s;
        }
    }
    EXPECT_EQ(everything.find("secret-"), std::string::npos) << everything;
}

TEST_F(HttpHook, BodiesOfOtherAnswersTravelAndFailuresAreLoggedByKind) {
    // tokenBearing marks addresses whose answers must not be copied into telemetry. The body is
    // the same harmless text in each case, so the address alone makes the difference.
    struct Case {
        const char* url;
        bool tokenBearing;
    } cases[] = {
        {"https://api.korvane.test/connect/userinfo", true},
        {"https://api.korvane.test/gameplay/game/negotiate?negotiateVersion=1", true},
        {"https://api.korvane.test/game-service/api/Player/settings", false},
    };
    for (const auto& c : cases) {
        // Correlation() returns the first match, so without clearing, the second case would look
        // at the event of the first.
        rig.events.Clear();
        rig.http.Send(Request(c.url), nullptr);
        // Requests keep their index after being answered, so the newest one is at Count() - 1.
        rig.http.Respond(rig.http.Count() - 1, 200, R"({"ok":"yes"})");
        ASSERT_TRUE(Correlation()) << c.url;
        EXPECT_EQ(TestSupport::EventRecorder::TextOf(*Correlation(), "data"), c.tokenBearing ? "" : R"({"ok":"yes"})");
    }
    rig.events.Clear();
    rig.http.Send(Request("https://api.korvane.test/a"), nullptr);
    // The two failures are logged differently: no connection counts as a request that ended in
    // error, while a timeout counts as a request without error whose response is null.
    rig.http.FailNoResponse(rig.http.Count() - 1);
    EXPECT_TRUE(log.Contains("[RESTUtility] Req POST Request finished with error https://api.korvane.test/a [Most likely caused by no internet connection]"));
    rig.http.Send(Request("https://api.korvane.test/b"), nullptr);
    rig.http.FailTimeout(rig.http.Count() - 1);
    EXPECT_TRUE(log.Contains("[RESTUtility] Res POST Response is null, but request not finished with error https://api.korvane.test/b"));
    // Holds for both failures above, since the recorder was last cleared before the first of them.
    EXPECT_FALSE(Correlation());  // no response, no correlation event
    EXPECT_TRUE(log.Contains("[HandleHttpEventFromBridge] response is null"));
}

// Reporting telemetry requests would make each one produce another event to send, so this address
// must leave no message, log line or event.
TEST_F(HttpHook, TelemetryTrafficNeverReportsItself) {
    spy->messages.clear();
    // Compared as a count taken just before the request, so lines logged during set-up do not
    // matter.
    size_t lines = log.entries.size();
    rig.http.Send(Request(rig.settings.telemetryTrackUrl), nullptr);
    rig.http.Respond(rig.http.Count() - 1, 200, "{}");
    EXPECT_TRUE(spy->messages.empty());
    EXPECT_EQ(log.entries.size(), lines);
    EXPECT_EQ(rig.events.Count(), 0u);
    // The bridge component leaves out the same address as the hook.
    EXPECT_EQ(Korvane::Delivery::HandleHttpEventFromBridge::TelemetryUrl, rig.settings.telemetryTrackUrl);
}

TEST_F(HttpHook, WithoutABridgeObjectRequestsStillGoThrough) {
    // The bridge is the only root object the fixture creates, so front() is the right one. Its
    // components go with it, and spy and handler must not be used after this.
    scenes.PersistentScene().RootObjects().front()->Destroy();
    bool answered = false;
    rig.http.Send(Request("https://api.korvane.test/x"), [&](const Engine::HttpRequest&, const Engine::HttpResponse*) { answered = true; });
    rig.http.Respond(rig.http.Count() - 1, 204);
    EXPECT_TRUE(answered);
    // Without the bridge there is no correlation event either, which shows that the event is
    // reported by the component on the bridge and not by the hook itself.
    EXPECT_EQ(rig.events.Count(), 0u);
}

// Form fields become a JSON object in the order they were added, while a raw body is passed
// through as it is. Text that is not JSON comes back unchanged from FormatJson.
TEST(HttpHookData, RequestDataIsTheBodyOrTheFormAsJson) {
    Engine::HttpRequest raw;
    raw.body = R"({"a":1})";
    EXPECT_EQ(RESTUtility::GetDataFromRequest(raw), R"({"a":1})");
    Engine::HttpRequest form;
    form.AddField("grant_type", "password");
    form.AddField("Username", "d");
    EXPECT_EQ(RESTUtility::GetDataFromRequest(form), R"({"grant_type":"password","Username":"d"})");
    EXPECT_EQ(RESTUtility::FormatJson("{x}"), "{x}");
    EXPECT_EQ(RESTUtility::ColoredForConsole("m", "#ff0000"), "m");
}

}  // namespace
