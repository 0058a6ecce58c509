/*
 * Checks the JSON envelopes that the telemetry gateway posts, through a fake HTTP client that
 * keeps every request and answers when told to. `SetUp` gives the gateway its settings, client,
 * clock and a fixed device, and each tracking call should then produce one request whose body is
 * parsed and compared. The tests also cover what must not be sent: the raw device id, secrets, and
 * anything at all without a key or an https address. The gateway keeps state between calls, namely
 * registered properties and the current operation, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Redaction.h"
#include "server/interactor/ApplicationSettings.h"
#include "telemetry/entity/TelemetryDeviceId.h"
#include "telemetry/entity/TelemetryHost.h"
#include "telemetry/gateway/TelemetryGateway.h"
#include "tests/support/FakeHttpClient.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestLoop.h"

namespace {

using Korvane::Gateway::Telemetry::TelemetryGateway;
using Korvane::Entity::ServerConnectionType;
using nlohmann::json;

// Long and distinctive enough that finding it anywhere in a body means it leaked and is no chance
// match.
constexpr const char* RawDeviceId = "0123456789abcdef0123456789abcdef";
constexpr const char* ProductionKey = "d1f7b3e9-5a2c-4d8f-96e1-3c7a9f5b2d84";

// The server type is left at its default, and the envelopes are expected to carry the production
// key. The development entry is there so that picking the wrong one would show.
Korvane::Interactor::ApplicationSettings Settings(std::string url = "https://localhost:8443/v2/track") {
    Korvane::Interactor::ApplicationSettings s;
    s.telemetryTrackUrl = std::move(url);
    s.telemetryInstrumentationKeys = {{ServerConnectionType::Development, "e3b9d2f1-6c7a-4b5e-8d0f-1a9c7e3b5d62"},
                                      {ServerConnectionType::Production, ProductionKey}};
    return s;
}

// The model and system strings are made to be taken apart: "Acme Box 2.5" yields the maker "Acme"
// and the version "2.5", and the long system text yields "6.1.0" and not the "12" that stands
// before it.
TelemetryGateway::DeviceData Device() {
    TelemetryGateway::DeviceData d;
    d.deviceId = RawDeviceId;
    d.deviceModel = "Acme Box 2.5";
    d.operatingSystemFamily = "Linux";
    d.operatingSystem = "Debian GNU/Linux 12 (bookworm) 6.1.0-18-amd64";
    d.deviceType = "Desktop";
    d.networkType = "ReachableViaLocalAreaNetwork";
    d.buildNumber = "42";
    d.version = "0.1.0";
    d.screenWidth = 540;
    d.screenHeight = 960;
    d.language = "English";
    d.platform = "LinuxPlayer";
    d.graphics = "Software";
    d.engineVersion = "1.0";
    return d;
}

class TelemetryGatewayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Moves local time two hours ahead of UTC, so a time written without regard to the offset
        // is noticed: 12:00Z has to appear as 14:00+02:00.
        loop.Clock().SetOffset(std::chrono::hours(2));
        gateway.Setup(settings, http, loop.Clock(), Device());
    }
    void TearDown() override {
        gateway.Dispose();
        // `Setup` stores the domain of the track address in static state shared by the whole
        // process. Putting the default back keeps it from reaching other tests.
        Korvane::Entity::Telemetry::TelemetryHost::SetTelemetryDomain(
            std::string(Korvane::Entity::Telemetry::TelemetryHost::DefaultDomain));
    }

    // The plain `json` type sorts object keys, so this suits lookups by name but cannot show the
    // order in which properties were sent.
    json Sent(size_t index) { return json::parse(http.Request(index).body); }

    TestSupport::LogCapture log;
    TestSupport::TestLoop loop;
    // Works on the loop declared above it, so the two must keep this order.
    TestSupport::FakeHttpClient http{&loop.Loop()};
    Korvane::Interactor::ApplicationSettings settings = Settings();
    TelemetryGateway gateway;
};

TEST_F(TelemetryGatewayTest, AnEventCarriesTheDevicePropertiesInOrderThenItsParameter) {
    std::vector<bool> outcomes;
    // Registered properties come after the device's own and before the event's parameter, which is
    // why "UserId" stands second to last in the expected list.
    gateway.RegisterAdditionalContextProperty("UserId", "u-1");
    gateway.TrackEvent("Lost focus", "Event", "Lost focus", [&](bool ok) { outcomes.push_back(ok); });
    ASSERT_EQ(http.Count(), 1u);
    const auto& request = http.Request(0);
    EXPECT_EQ(request.method, Engine::HttpMethod::Post);
    EXPECT_EQ(request.url, "https://localhost:8443/v2/track");
    ASSERT_EQ(request.headers.Entries().size(), 1u);  // only the content type: no tenant, bearer or correlation
    EXPECT_EQ(request.headers.Get("Content-Type"), std::optional<std::string>("application/json"));

    json envelope = Sent(0);
    EXPECT_EQ(envelope["iKey"], ProductionKey);
    EXPECT_EQ(envelope["name"], "EventData");
    EXPECT_EQ(envelope["time"], "2026-12-26T14:00:00+02:00");
    const auto& base = envelope["data"]["baseData"];
    EXPECT_EQ(base["name"], "[Mobile] Lost focus");
    EXPECT_EQ(base["id"], "123");
    std::string hash = Korvane::Entity::Telemetry::TelemetryDeviceId::Hash(RawDeviceId);
    std::vector<std::pair<std::string, json>> expected = {
        {"DeviceId", hash},
        {"DeviceModel", "Acme Box 2.5"},
        {"OperatingSystem", "Linux"},
        {"NetworkType", "ReachableViaLocalAreaNetwork"},
        {"BuildNumber", "42"},
        {"Version", "0.1.0"},
        {"ScreenResolution", "540,960"},
        {"Language", "English"},
        {"Platform", "LinuxPlayer"},
        {"OS", "Debian GNU/Linux 12 (bookworm) 6.1.0-18-amd64"},
        {"OSVersion", "6.1.0"},
        {"DeviceVersion", "2.5"},
        {"Graphics", "Software"},
        {"EngineVersion", "1.0"},
        {"UserId", "u-1"},
        {"Event", "Lost focus"},
    };
    std::vector<std::pair<std::string, json>> actual;
    // Parsed a second time with the type that keeps the order of the document, because the sorted
    // one would hide a change in the sequence.
    auto ordered = nlohmann::ordered_json::parse(request.body);
    for (auto it = ordered["data"]["baseData"]["properties"].begin(); it != ordered["data"]["baseData"]["properties"].end(); ++it) {
        // Turns each value into the plain `json` type by way of its text, so that it can be
        // compared with the expected pairs.
        actual.emplace_back(it.key(), json::parse(it.value().dump()));
    }
    EXPECT_EQ(actual, expected);
    const auto& tags = envelope["tags"];
    EXPECT_EQ(tags["ai.device.id"], hash);
    EXPECT_EQ(tags["ai.device.model"], "Acme Box 2.5");
    EXPECT_EQ(tags["ai.device.oemName"], "Acme");
    EXPECT_EQ(tags["ai.device.osVersion"], "Linux");
    EXPECT_EQ(tags["ai.device.type"], "Desktop");
    // `tags` is a constant reference, and indexing it does not add a missing key. These names must
    // therefore be in the envelope with an explicit null.
    for (const char* alwaysNull : {"ai.user.id", "ai.session.id", "ai.device.locale", "ai.operation.parentId"}) {
        EXPECT_TRUE(tags[alwaysNull].is_null()) << alwaysNull;
    }
    EXPECT_EQ(tags["ai.operation.name"], "Root");
    // Searches the whole body and not just the device fields, so a raw id in any tag or property
    // fails.
    EXPECT_EQ(request.body.find(RawDeviceId), std::string::npos);

    // The event's "UserId" is in that item only; the registered one is unchanged.
    gateway.TrackEvent("E", "UserId", "from-event", nullptr);
    gateway.TrackEvent("E", "Other", "x", nullptr);
    EXPECT_EQ(Sent(1)["data"]["baseData"]["properties"]["UserId"], "from-event");
    EXPECT_EQ(Sent(2)["data"]["baseData"]["properties"]["UserId"], "u-1");
}

TEST_F(TelemetryGatewayTest, TheCallbackHearsWhetherTheServiceAcceptedTheItem) {
    struct Case {
        const char* what;
        std::function<void(size_t)> answer;
        bool expected;
    };
    // 299 and 300 mark the edge: every 2xx status counts as accepted and nothing above it does. A
    // missing answer and a timeout count as refusals, so the caller still hears false.
    const Case cases[] = {
        {"204", [&](size_t i) { http.Respond(i, 204); }, true},
        {"200", [&](size_t i) { http.Respond(i, 200, R"({"itemsAccepted":1})"); }, true},
        {"299", [&](size_t i) { http.Respond(i, 299); }, true},
        {"300", [&](size_t i) { http.Respond(i, 300); }, false},
        {"400", [&](size_t i) { http.Respond(i, 400); }, false},
        {"500", [&](size_t i) { http.Respond(i, 500); }, false},
        {"no answer", [&](size_t i) { http.FailNoResponse(i); }, false},
        {"timeout", [&](size_t i) { http.FailTimeout(i); }, false},
    };
    for (const auto& c : cases) {
        // Starts empty, so a callback that never ran is told apart from one that reported false.
        std::optional<bool> outcome;
        gateway.TrackEvent("Lost focus", "Event", "Lost focus", [&](bool ok) { outcome = ok; });
        // The newest request is the last one in the client, whatever number of rounds came before.
        c.answer(http.Count() - 1);
        // The answer reaches the callback by way of the loop, so one frame has to pass before the
        // outcome is read.
        loop.Frames(1);
        EXPECT_EQ(outcome, std::optional<bool>(c.expected)) << c.what;
    }
    // Without a callback the answer is simply dropped.
    gateway.TrackEvent("x", "Event", "x", nullptr);
    http.Respond(http.Count() - 1, 500);
    loop.Frames(1);
}

TEST_F(TelemetryGatewayTest, ACorrelationSetsTheOperationOfItselfAndEveryLaterItem) {
    // Read before the correlation, which replaces the id in the gateway's context.
    auto firstOperation = gateway.TelemetryContext().Operation.Id;
    gateway.TrackEvent("before", "Event", "before", nullptr);
    Korvane::Entity::DateTime at =
        std::chrono::time_point_cast<Korvane::Entity::TimeSpan>(Engine::VirtualClock::DefaultStart());
    // "X" becomes the operation id and "Y" the parent id, and "Y" is also the id of this item.
    // Both stay in the context, so the exception tracked next carries them without being given
    // any.
    gateway.TrackCorrelation("Send move: Rock", "X", "Y", "timing", "device", "data", std::chrono::milliseconds(1500), at);
    gateway.TrackException("boom", "stack", "Error");
    json before = Sent(0), correlation = Sent(1), after = Sent(2);
    EXPECT_EQ(before["tags"]["ai.operation.id"], *firstOperation);
    EXPECT_TRUE(before["tags"]["ai.operation.parentId"].is_null());
    for (const json* envelope : {&correlation, &after}) {
        EXPECT_EQ((*envelope)["tags"]["ai.operation.id"], "X");
        EXPECT_EQ((*envelope)["tags"]["ai.operation.parentId"], "Y");
    }
    EXPECT_EQ(correlation["name"], "RequestData");
    // The time is the one passed in and is written in UTC, while an event takes the clock's time
    // with its two-hour offset.
    EXPECT_EQ(correlation["time"], "2026-12-26T12:00:00Z");
    const auto& base = correlation["data"]["baseData"];
    EXPECT_EQ(base["name"], "[Mobile] Send move: Rock");
    EXPECT_EQ(base["id"], "Y");
    // The fraction has seven digits, so 1500 milliseconds become one second and 5000000.
    EXPECT_EQ(base["duration"], "00:00:01.5000000");
    EXPECT_EQ(base["properties"]["timing"], "timing");
    EXPECT_EQ(base["properties"]["deviceTime"], "device");
    EXPECT_EQ(base["properties"]["data"], "data");

    const auto& exception = after["data"]["baseData"];
    EXPECT_EQ(exception["exceptions"].size(), 1u);
    EXPECT_EQ(exception["exceptions"][0]["typeName"], "Error");
    EXPECT_EQ(exception["exceptions"][0]["message"], "boom");
    EXPECT_EQ(exception["properties"]["Trace"], "stack");
    EXPECT_EQ(exception["properties"]["ExceptionSource"], "[Mobile]");
    EXPECT_TRUE(exception["problemId"].is_null());
}

// The limits are 1000 characters for the name, prefix included, and 50000 for the data. What is
// cut goes from the front.
TEST_F(TelemetryGatewayTest, LongCorrelationNamesAndDataKeepTheirLastCharactersCutOnCharacterBoundaries) {
    const std::string euro = "\xE2\x82\xAC";  // three bytes, one character
    struct Case {
        const char* what;
        std::string name, data;
        std::string expectedName, expectedData;
    };
    std::string longAscii(1200, 'a');
    // 50004 characters, four over the limit, so exactly "head" is lost.
    std::string longData = "head" + std::string(50000, 'd');
    std::string euros;
    for (int i = 0; i < 1100; ++i) euros += euro;
    std::string lastThousandEuros;
    for (int i = 0; i < 1000; ++i) lastThousandEuros += euro;
    const Case cases[] = {
        {"short", "short", "small", "[Mobile] short", "small"},
        {"exactly 1000 with the prefix", std::string(991, 'b'), "x", "[Mobile] " + std::string(991, 'b'), "x"},
        {"prefix cut away", longAscii, longData, std::string(1000, 'a'), std::string(50000, 'd')},
        {"multi-byte edge", euros, euro + euros, lastThousandEuros, euro + euros},
    };
    for (const auto& c : cases) {
        gateway.TrackCorrelation(c.name, "X", "Y", "", "", c.data, {}, {});
        json base = Sent(http.Count() - 1)["data"]["baseData"];
        EXPECT_EQ(base["name"], c.expectedName) << c.what;
        EXPECT_EQ(base["properties"]["data"], c.expectedData) << c.what;
    }
}

TEST_F(TelemetryGatewayTest, TheRawDeviceIdentifierAndSecretsNeverLeaveScrubbed) {
    std::string hash = Korvane::Entity::Telemetry::TelemetryDeviceId::Hash(RawDeviceId);
    // The three calls hide the id and a secret in different forms: a header value here, then form
    // fields, then JSON. Each form has to be recognised by its own pattern of name and value.
    gateway.TrackEvent(std::string("login ") + RawDeviceId, "Header", "Authorization: Bearer eyJsecret.token", nullptr);
    gateway.TrackException(std::string("grant username=") + RawDeviceId + "&client_secret=korvane-dev-secret", "stack",
                           "Error");
    gateway.TrackCorrelation("HttpResponse", "X", "Y", "", "",
                             std::string(R"({"access_token":"abc123","user":")") + RawDeviceId + "\"}", {}, {});
    for (size_t i = 0; i < http.Count(); ++i) {
        const std::string& body = http.Request(i).body;
        EXPECT_EQ(body.find(RawDeviceId), std::string::npos) << body;
        EXPECT_EQ(body.find("eyJsecret"), std::string::npos) << body;
        EXPECT_EQ(body.find("korvane-dev-secret"), std::string::npos) << body;
        EXPECT_EQ(body.find("abc123"), std::string::npos) << body;
        EXPECT_NE(body.find(hash), std::string::npos) << body;
    }
    // The id within free text is replaced by the hash and not cut out, so items of one device can
    // still be matched.
    EXPECT_EQ(Sent(0)["data"]["baseData"]["name"], "[Mobile] login " + hash);
}

TEST_F(TelemetryGatewayTest, AbsentParameterNamesDropThePropertyAndAbsentValuesAreNull) {
    // Without a parameter name there is nothing to file "v" under, so it is dropped. The absent
    // event name leaves just the prefix.
    gateway.TrackEvent(std::nullopt, std::nullopt, std::string("v"), nullptr);
    gateway.TrackEvent(std::string("n"), std::string("k"), std::nullopt, nullptr);
    json first = Sent(0)["data"]["baseData"];
    EXPECT_EQ(first["name"], "[Mobile] ");
    // 14 is the number of device properties. A new one changes this count and the ordered list in
    // the event test.
    EXPECT_EQ(first["properties"].size(), 14u);
    json second = Sent(1)["data"]["baseData"];
    // Has to come first: `second` is not constant, so indexing a missing "k" would insert a null
    // and the next check would pass for the wrong reason.
    ASSERT_TRUE(second["properties"].contains("k"));
    EXPECT_TRUE(second["properties"]["k"].is_null());
}

TEST_F(TelemetryGatewayTest, WithoutAKeyForTheServerTypeNothingIsSentAndOneErrorIsLogged) {
    auto noKey = Settings();
    noKey.telemetryInstrumentationKeys.clear();
    TelemetryGateway keyless;
    keyless.Setup(noKey, http, loop.Clock(), Device());
    size_t before = http.Count();
    // The callback fails the test however it is called: without a key the caller hears nothing,
    // not even false.
    for (int i = 0; i < 3; ++i) keyless.TrackEvent("x", "Event", "x", [](bool) { ADD_FAILURE(); });
    keyless.TrackException("boom", "", "Error");
    EXPECT_EQ(http.Count(), before);
    // Four calls were refused and one error was logged, so the gateway has to remember that it has
    // already complained.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
    EXPECT_EQ(TelemetryGateway::InstrumentationKeyFor(Settings(), 0), "e3b9d2f1-6c7a-4b5e-8d0f-1a9c7e3b5d62");
    // A number without an entry gives an empty string, which is the case that leads to sending
    // nothing.
    EXPECT_EQ(TelemetryGateway::InstrumentationKeyFor(Settings(), 7), "");
    keyless.Dispose();
}

TEST_F(TelemetryGatewayTest, ANonHttpsAddressSendsNothingAndWarnsOnce) {
    // The last address has the right scheme but no host, so checking how the text begins is not
    // enough.
    for (const char* address : {"http://localhost:8443/v2/track", "file:///tmp/x", "", "https://"}) {
        // A fresh capture for each address, since the limit of one warning holds per gateway and
        // not for the whole test.
        TestSupport::LogCapture warnings;
        TelemetryGateway plain;
        plain.Setup(Settings(address), http, loop.Clock(), Device());
        size_t before = http.Count();
        plain.TrackEvent("x", "Event", "x", nullptr);
        plain.TrackException("boom", "", "Error");
        EXPECT_EQ(http.Count(), before) << address;
        EXPECT_EQ(warnings.Count(Engine::LogType::Warning), 1u) << address;
        plain.Dispose();
    }
}

TEST_F(TelemetryGatewayTest, TheTrackAddressGivesTheCrashHookItsDomain) {
    // `SetUp` has already run `Setup`, which takes host and port from the track address and leaves
    // out scheme and path.
    EXPECT_EQ(Korvane::Entity::Telemetry::TelemetryHost::TelemetryDomain(), "localhost:8443");
}

TEST_F(TelemetryGatewayTest, ASendInFlightAtDisposeCallsBackNothing) {
    bool called = false;
    gateway.TrackEvent("x", "Event", "x", [&](bool) { called = true; });
    // The request is still open here. Its answer arrives afterwards and must not lead back to the
    // caller.
    gateway.Dispose();
    http.Respond(0, 200);
    loop.Frames(1);
    EXPECT_FALSE(called);
    gateway.TrackEvent("after", "Event", "after", nullptr);
    // Still only the first request: after `Dispose`, tracking sends nothing and does not fail.
    EXPECT_EQ(http.Count(), 1u);
}

}  // namespace
