/*
 * Builds telemetry items of several kinds and compares the exact JSON they end up as, then tests
 * the pieces that feed it: tags, operation ids and device text parsing. An item becomes an
 * envelope through ToEnvelope, which is handed a virtual clock; the envelope must then get an
 * instrumentation key and the context's tags before ToPayload can give text. Payload runs those
 * steps in that order. Fixed ids and a known clock time make the results repeatable, except where
 * a random GUID is expected.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/VirtualClock.h"
#include "telemetry/entity/TelemetryModel/ClientInfo.h"
#include "telemetry/entity/TelemetryModel/Context.h"
#include "telemetry/entity/TelemetryModel/CorrelationTelemetry.h"
#include "telemetry/entity/TelemetryModel/EventTelemetry.h"
#include "telemetry/entity/TelemetryModel/ExceptionTelemetry.h"
#include "telemetry/entity/TelemetryModel/MetricTelemetry.h"
#include "telemetry/entity/TelemetryModel/PageViewTelemetry.h"
#include "telemetry/entity/TelemetryModel/RequestTelemetry.h"
#include "telemetry/entity/TelemetryModel/TraceTelemetry.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace Korvane::Entity::TelemetryModel;
using Korvane::Entity::DateTime;
using Korvane::Entity::LocalDateTime;
using Korvane::Entity::TimeSpan;
using namespace std::chrono_literals;

// 2026-12-26 12:00:00.25 UTC, read on a device in a zone at UTC+2.
Engine::VirtualClock FixedClock() {
    // The quarter second makes the fraction visible in the output, and the offset tells local
    // stamps from UTC ones: an item stamped by this clock must read 14:00:00.25+02:00.
    return Engine::VirtualClock(Engine::VirtualClock::DefaultStart() + 250ms, std::chrono::hours(2));
}

// The tags of a context whose device id and operation are set and the rest left unset.
Context KnownContext() {
    // A new Context already holds an operation with a random id and the name "Root". The id is
    // overwritten here so that payloads can be compared as text, while the name is left as it is
    // and shows up in Tags.
    Context context;
    context.Device.Id = "dev";
    context.Device.Model = "Acme Box 2";
    context.Operation.Id = "op";
    return context;
}

// Unset tags are expected as explicit nulls, not left out. The fragment has no comma at either
// end, so each expected text adds its own around it.
constexpr const char* Tags =
    R"("tags":{"ai.device.id":"dev","ai.device.locale":null,"ai.device.model":"Acme Box 2","ai.device.oemName":null,)"
    R"("ai.device.osVersion":null,"ai.device.type":null,"ai.user.id":null,"ai.session.id":null,)"
    R"("ai.operation.id":"op","ai.operation.name":"Root","ai.operation.parentId":null})";

std::string Payload(const ITelemetry& item, const Engine::IClock& clock) {
    auto envelope = item.ToEnvelope(clock);
    auto context = KnownContext();
    envelope->SetContext(std::string("key"), context.GetTags());
    return envelope->ToPayload().value_or("<none>");
}

// Whole texts are compared, so a change in member order, null handling or number format fails here
// even when the JSON would still mean the same.
TEST(TelemetryModel, EachKindWritesItsMembersInOrderWithNullsDatesAndSpans) {
    auto clock = FixedClock();
    // Stops inside the open string of "name", which is why the cases continue it with the type
    // name and a closing quote. The correlation can't use it, because its envelope carries another
    // time.
    const std::string head = R"({"iKey":"key","time":"2026-12-26T14:00:00.25+02:00","name":")";

    EventTelemetry event(std::string("[Mobile] Lost focus"), std::string("123"));
    event.Properties.Set("Event", std::string("Lost focus"));
    // A property set to no value must stay in the payload as null; the key isn't dropped.
    event.Properties.Set("Empty", std::nullopt);

    // The quotes and the line break have to come out as JSON escapes. In the raw string of the
    // expected text, \n is a backslash and an n, not a real line break.
    ExceptionTelemetry exception(std::string("boom \"quoted\"\n"));
    exception.TypeName = "Error";
    exception.Properties.Set("Trace", std::string("at x"));

    // The cast brings the clock's start to the tick size that DateTime uses. With 1.5 s added it
    // is 12:00:01.5, which the correlation's envelope must show in UTC in place of the clock's
    // 12:00:00.25.
    DateTime at = std::chrono::time_point_cast<TimeSpan>(Engine::VirtualClock::DefaultStart()) + 1500ms;
    CorrelationTelemetry correlation(std::string("[Mobile] Send move"), std::string("parent"), 1500ms, at);

    // A whole number of seconds is written without a fraction, "00:00:02", whereas the 1500 ms
    // above give seven decimals, "00:00:01.5000000".
    PageViewTelemetry page(std::string("[Mobile] Home"), std::string("https://x/y"), 2s);

    // With nothing but a value set, the metric is written as kind 0 with zeros for the statistics.
    // The aggregate below, which also has a count and its spread, becomes kind 1. Whole numbers
    // keep a decimal, so 60 reads 60.0.
    MetricTelemetry measure(std::string("[Mobile] fps"));
    measure.Value = 59.5;
    MetricTelemetry aggregate(std::string("[Mobile] fps"));
    aggregate.Value = 60;
    aggregate.Count = 3;
    aggregate.Max = 61;
    aggregate.Min = 58;
    aggregate.StandardDeviation = 0.5;

    // The start time given here doesn't appear in the expected text: the envelope's time is still
    // the clock's 14:00:00.25. The name is expected again as the url.
    RequestTelemetry request(std::string("[Mobile] https://x"), LocalDateTime{at, 2h}, 250ms, std::string("200"), true);

    TraceTelemetry trace(std::string("[Mobile] hello"));

    // The item pointers don't own anything; they refer to the locals above, which outlive the
    // table.
    struct Case {
        const char* kind;
        const ITelemetry* item;
        std::string expected;
    };
    // Each expected text needs a std::string among its first two operands, since two character
    // pointers can't be added. That is why the correlation wraps Tags while the others start from
    // head.
    const Case cases[] = {
        {"event", &event,
         head + "EventData\"," + Tags +
             R"(,"data":{"baseType":"EventData","baseData":{"name":"[Mobile] Lost focus","id":"123",)"
             R"("properties":{"Event":"Lost focus","Empty":null},"measurements":{}}}})"},
        {"exception", &exception,
         head + "ExceptionData\"," + Tags +
             R"(,"data":{"baseType":"ExceptionData","baseData":{"exceptions":[{"message":"boom \"quoted\"\n",)"
             R"("typeName":"Error"}],"properties":{"Trace":"at x"},"problemId":null}}})"},
        {"correlation", &correlation,
         R"({"iKey":"key","time":"2026-12-26T12:00:01.5Z","name":"RequestData",)" + std::string(Tags) +
             R"(,"data":{"baseType":"RequestData","baseData":{"name":"[Mobile] Send move","id":"parent",)"
             R"("duration":"00:00:01.5000000","time":"2026-12-26T12:00:01.5Z","responseCode":"Success",)"
             R"("properties":{},"measurements":{}}}})"},
        {"page view", &page,
         head + "PageViewData\"," + Tags +
             R"(,"data":{"baseType":"PageViewData","baseData":{"name":"[Mobile] Home","properties":{},)"
             R"("measurements":null,"id":null,"url":"https://x/y","duration":"00:00:02"}}})"},
        {"measurement", &measure,
         head + "MetricData\"," + Tags +
             R"(,"data":{"baseType":"MetricData","baseData":{"metrics":[{"name":"[Mobile] fps","value":59.5,)"
             R"("kind":0,"count":0,"min":0.0,"max":0.0,"stdDev":0.0}],"properties":{}}}})"},
        {"aggregation", &aggregate,
         head + "MetricData\"," + Tags +
             R"(,"data":{"baseType":"MetricData","baseData":{"metrics":[{"name":"[Mobile] fps","value":60.0,)"
             R"("kind":1,"count":3,"min":58.0,"max":61.0,"stdDev":0.5}],"properties":{}}}})"},
        {"trace", &trace,
         head + "MessageData\"," + Tags +
             R"(,"data":{"baseType":"MessageData","baseData":{"name":"[Mobile] hello","properties":{},)"
             R"("measurements":null,"message":"[Mobile] hello"}}})"},
    };
    for (const auto& c : cases) EXPECT_EQ(Payload(*c.item, clock), c.expected) << c.kind;

    // A request's payload id is a new GUID each time; the rest is fixed.
    std::string text = Payload(request, clock);
    // The quote before id matters: without it the search would stop at "ai.device.id" in the tags,
    // which come earlier in the text.
    auto idStart = text.find(R"("id":")");
    ASSERT_NE(idStart, std::string::npos);
    // Skips the six characters of the search text and takes the 36 of a GUID, whose first dash
    // follows eight digits, at index 8.
    std::string id = text.substr(idStart + 6, 36);
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(id[8], '-');
    EXPECT_EQ(text, head + "RequestData\"," + Tags +
                        R"(,"data":{"baseType":"RequestData","baseData":{"name":"[Mobile] https://x",)"
                        R"("properties":{},"measurements":null,"id":")" + id +
                        R"(","url":"[Mobile] https://x","duration":"00:00:00.2500000","responseCode":"200",)"
                        R"("success":true}}})");
}

TEST(TelemetryModel, WithoutAnInstrumentationKeyThereIsNoPayloadAndOneErrorLine) {
    TestSupport::LogCapture log;
    auto clock = FixedClock();
    EventTelemetry event(std::string("x"), std::string("123"));
    // A key that is absent and a key that is empty must be treated alike.
    for (const std::optional<std::string>& key : {std::optional<std::string>(), std::optional<std::string>("")}) {
        auto envelope = event.ToEnvelope(clock);
        envelope->SetContext(key, {});
        EXPECT_FALSE(envelope->ToPayload().has_value());
    }
    // One line for each of the two keys; a second line per failed payload would make this 4.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 2u);
    EXPECT_TRUE(log.Contains("instrumentation key is required"));
}

TEST(TelemetryModel, TextThatIsNotUtf8IsWrittenWithReplacementCharactersNeverThrows) {
    auto clock = FixedClock();
    // C3 opens a two-byte sequence, but the 28 after it is a plain "(", so the C3 alone is
    // replaced and the bracket survives. FF can't occur in UTF-8 at all. The replacement character
    // U+FFFD is EF BF BD in bytes.
    EventTelemetry event(std::string("bad \xC3\x28 and \xFF end"), std::string("123"));
    // Both are cut-off sequences, two bytes of three in the key and three of four in the value, so
    // names are covered as well as values. Here it matters only that nothing throws.
    event.Properties.Set("k\xE2\x82", std::string("\xF0\x9F\x98"));
    std::string text;
    ASSERT_NO_THROW(text = Payload(event, clock));
    EXPECT_NE(text.find("bad \xEF\xBF\xBD( and \xEF\xBF\xBD end"), std::string::npos) << text;
}

// GetTags returns a snapshot: the first map keeps its 11 entries after the context changes, and
// only a new call sees the new values.
TEST(TelemetryModel, TagsFollowTheContextOfTheMomentTheyArePrepared) {
    Context context = KnownContext();
    TextMap before = context.GetTags();
    context.Operation.Id = "next";
    context.Properties.Set("extra", std::string("1"));
    TextMap after = context.GetTags();
    ASSERT_EQ(before.Size(), 11u);
    ASSERT_EQ(after.Size(), 12u);
    for (size_t i = 0; i < 11; ++i) {
        const auto& [key, value] = before.Entries()[i];
        EXPECT_EQ(after.Entries()[i].first, key);
        if (key == "ai.operation.id") {
            EXPECT_EQ(after.Entries()[i].second, std::optional<std::string>("next"));
        } else {
            EXPECT_EQ(after.Entries()[i].second, value) << key;
        }
    }
    // Context properties come after the 11 fixed tags, so the added one is at index 11.
    EXPECT_EQ(after.Entries()[11].first, "extra");
}

TEST(TelemetryModel, ANewOperationHasARandomGuidAndTheRootName) {
    Operation a, b;
    // Stops the test here if an id is missing, because the lines below dereference both.
    ASSERT_TRUE(a.Id && b.Id);
    EXPECT_EQ(a.Id->size(), 36u);
    EXPECT_NE(*a.Id, *b.Id);
    EXPECT_EQ(a.Name, std::optional<std::string>("Root"));
    EXPECT_FALSE(a.ParentId.has_value());
    // NewIdentifier returns the same text that it stores as the operation's Id.
    std::string made = a.NewIdentifier();
    EXPECT_EQ(a.Id, std::optional<std::string>(made));
}

// The manufacturer is the first run of letters and the device version the first run of digits and
// dots. In "LENOVO 20XW 3.1" the version run ends at the X, which gives "20" and not "3.1".
TEST(TelemetryModel, ClientInfoTakesTheFirstMatchOrTheWholeText) {
    struct Case {
        std::string model, manufacturer, deviceVersion;
    };
    const Case cases[] = {
        {"LENOVO 20XW 3.1", "LENOVO", "20"},
        {"Dell Inc XPS 13 9310", "Dell", "13"},
        {"Dell Inc. XPS 13", "Dell", "."},  // the pattern takes the dot too
        {"12345", "12345", "12345"},        // no letters: the whole text
        {"Acme Box", "Acme", "Acme Box"},   // no digits: the whole text
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClientInfo::GetDeviceManufacturer(c.model), c.manufacturer) << c.model;
        EXPECT_EQ(ClientInfo::GetDeviceVersion(c.model), c.deviceVersion) << c.model;
    }
    // An OS version needs a dot between digits, so the 12 is passed over for 6.1.0, and 13 and 33
    // are passed over in the Android text. At most four groups are taken, which drops the final .2
    // of the Windows one. Text without a match comes back whole.
    EXPECT_EQ(ClientInfo::GetOSVersion("Debian GNU/Linux 12 (bookworm) 6.1.0-18-amd64"), "6.1.0");
    EXPECT_EQ(ClientInfo::GetOSVersion("Android OS 13 / API-33 (TP1A.220624.014)"), "220624.014");
    EXPECT_EQ(ClientInfo::GetOSVersion("Windows 10.0.19045.1.2"), "10.0.19045.1");
    EXPECT_EQ(ClientInfo::GetOSVersion("Linux"), "Linux");
}

}  // namespace
