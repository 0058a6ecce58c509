/*
 * Tests the event bus and the records it carries. A report call builds a TelemetricData with a
 * type and an ordered list of parameters, then hands it to the subscribers before the call
 * returns. The parameterized cases check which keys each report call creates and in which order.
 * The remaining tests cover delivery to listeners and how a record reads missing, absent or
 * wrongly typed values.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "telemetry/interactor/ReportEvent.h"
#include "tests/support/EventRecorder.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace Korvane::Interactor::Tracking;
using Korvane::Entity::DateTime;
using Korvane::Entity::TimeSpan;
using Korvane::Entity::Telemetry::TelemetryEventType;
using Text = std::optional<std::string>;

// Returns the keys in the order the record holds them, so that comparisons also catch a changed
// order.
std::vector<std::string> Keys(const TelemetricData& data) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : data.Parameters()) keys.push_back(key);
    return keys;
}

// One report call together with the type and parameters its record must have.
struct ReportCase {
    const char* what;
    std::function<void(IReportEvent&)> report;
    TelemetryEventType type;
    std::vector<std::pair<std::string, Text>> parameters;  // in insertion order; nullopt = absent value
};

class ReportEventOperations : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ReportEventOperations, BuildsTheParametersInOrderWithTheType) {
    const auto& c = GetParam();
    ReportEvent bus;
    TestSupport::EventRecorder recorder(bus);
    c.report(bus);
    ASSERT_EQ(recorder.Count(), 1u);
    const auto& event = recorder.events[0];
    EXPECT_EQ(event.Type, c.type);
    std::vector<std::string> expectedKeys;
    for (const auto& [key, value] : c.parameters) expectedKeys.push_back(key);
    // Comparing the whole key list first catches missing, additional and reordered keys; the loop
    // below then only needs to check values.
    EXPECT_EQ(Keys(event), expectedKeys);
    for (const auto& [key, value] : c.parameters) {
        const auto* stored = event.Find(key);
        ASSERT_NE(stored, nullptr) << key;
        if (value) {
            ASSERT_TRUE(std::holds_alternative<std::string>(*stored)) << key;
            EXPECT_EQ(std::get<std::string>(*stored), *value) << key;
        } else {
            // An absent value keeps its key and is stored as monostate, which differs from an
            // empty string.
            EXPECT_TRUE(std::holds_alternative<std::monostate>(*stored)) << key;
        }
    }
}

// A report with only a name fills the other two slots itself: Lost focus gives the parameter name
// Event and the value Lost focus. An action without a parameter still carries the actionParameter
// key, with an absent value.
INSTANTIATE_TEST_SUITE_P(
    SlotOrder, ReportEventOperations,
    ::testing::Values(
        ReportCase{"name only", [](IReportEvent& b) { b.Report("Lost focus", TelemetryEventType::Network); },
                   TelemetryEventType::Network,
                   {{"eventName", "Lost focus"}, {"parameterName", "Event"}, {"parameterValue", "Lost focus"}}},
        ReportCase{"name and parameter",
                   [](IReportEvent& b) { b.Report("E280", "error", "Not Found", TelemetryEventType::Network); },
                   TelemetryEventType::Network,
                   {{"eventName", "E280"}, {"parameterName", "error"}, {"parameterValue", "Not Found"}}},
        ReportCase{"absent values travel as absent",
                   [](IReportEvent& b) { b.Report(std::nullopt, "Data", std::nullopt, TelemetryEventType::Ui); },
                   TelemetryEventType::Ui,
                   {{"eventName", std::nullopt}, {"parameterName", "Data"}, {"parameterValue", std::nullopt}}},
        ReportCase{"action with parameter",
                   [](IReportEvent& b) { b.ReportAction("LogContestSpecificEvent", "Victory"); },
                   TelemetryEventType::Action,
                   {{"actionName", "LogContestSpecificEvent"}, {"actionParameter", "Victory"}}},
        ReportCase{"action without parameter",
                   [](IReportEvent& b) { b.ReportAction("OnShowWon"); }, TelemetryEventType::Action,
                   {{"actionName", "OnShowWon"}, {"actionParameter", std::nullopt}}}),
    [](const auto& info) {
        std::string name = info.param.what;
        // GoogleTest accepts only letters, digits and underscores in these names, so name only
        // becomes name_only. The cast is needed because isalnum is undefined for negative char
        // values. Descriptions must still differ after the replacement, since duplicate names are
        // rejected.
        for (auto& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(ReportEvent, CorrelationCarriesEightValuesWithSpanAndTime) {
    ReportEvent bus;
    TestSupport::EventRecorder recorder(bus);
    DateTime time = DateTime{} + std::chrono::seconds(2'000'000'000);
    bus.ReportCorrelation("HttpResponse - https://x/y", "c1", "p1", "120", "2026-12-26", "{}", TimeSpan(1'500'000),
                          time);
    ASSERT_EQ(recorder.Count(), 1u);
    const auto& e = recorder.events[0];
    EXPECT_EQ(e.Type, TelemetryEventType::Correlation);
    EXPECT_EQ(Keys(e), (std::vector<std::string>{"eventName", "correlationId", "parentId", "timing", "deviceTime",
                                                 "data", "duration", "time"}));
    // Duration and time travel as typed values and are read with their own getters, while the
    // other six are texts.
    EXPECT_EQ(e.GetTimeSpan("duration"), TimeSpan(1'500'000));
    EXPECT_EQ(e.GetDateTime("time"), time);
    EXPECT_EQ(e.Get("correlationId"), "c1");
}

TEST(ReportEvent, EmitsWithinTheCallInSubscriptionOrderWithoutReplay) {
    ReportEvent bus;
    std::vector<std::string> order;
    // Reported with no subscriber, so it is dropped; the expected list below must not contain it.
    bus.Report("before anyone listens", TelemetryEventType::Ui);
    auto a = bus.OnEventReported().Subscribe([&](const TelemetricData& d) { order.push_back("a:" + *d.Get("eventName")); });
    auto b = bus.OnEventReported().Subscribe([&](const TelemetricData& d) { order.push_back("b:" + *d.Get("eventName")); });
    bus.Report("X", TelemetryEventType::Ui);
    // Checked directly after Report without running a loop, which shows that both listeners ran
    // inside the call, a before b.
    EXPECT_EQ(order, (std::vector<std::string>{"a:X", "b:X"}));
    a.Dispose();
    b.Dispose();
}

TEST(ReportEvent, AFailingListenerNeitherReachesTheReporterNorStopsTheOthers) {
    TestSupport::LogCapture log;
    ReportEvent bus;
    // Subscribed before the recorder, so the recorder only gets the event if delivery goes on
    // after the exception.
    auto bad = bus.OnEventReported().Subscribe([](const TelemetricData&) { throw std::runtime_error("router broke"); });
    TestSupport::EventRecorder recorder(bus);
    EXPECT_NO_THROW(bus.Report("X", TelemetryEventType::Ui));
    EXPECT_EQ(recorder.Count(), 1u);
    // The exception does not reach the caller, so the log is where its message can be found.
    EXPECT_TRUE(log.Contains("router broke"));
    bad.Dispose();
}

TEST(ReportEvent, CreateTelemetryEventDataBuildsWithoutEmitting) {
    ReportEvent bus;
    TestSupport::EventRecorder recorder(bus);
    // Called on the class and not on the bus: it only builds the record, which lets a caller store
    // or send it without telling the listeners.
    auto data = ReportEvent::CreateTelemetryEventData("Reboot", "stack", "No Stack", TelemetryEventType::Ui);
    EXPECT_EQ(recorder.Count(), 0u);
    EXPECT_EQ(Keys(data), (std::vector<std::string>{"eventName", "parameterName", "parameterValue"}));
    EXPECT_EQ(data.Get("parameterValue"), "No Stack");
}

TEST(TelemetricData, ReadsLogMissingKeysAsErrorsAndAbsentValuesAsWarnings) {
    TestSupport::LogCapture log;
    // parameterValue is present but holds no value, unlike the key missing, which is not in the
    // record at all.
    TelemetricData data(TelemetryEventType::Ui, {{"eventName", std::string("X")}, {"parameterValue", std::monostate{}}});
    EXPECT_EQ(data.Get("eventName"), "X");
    EXPECT_EQ(data.Get("missing"), std::nullopt);
    EXPECT_TRUE(log.Contains("[Telemetry] No parameter: missing"));
    // Both cases return nullopt, so only the log level tells them apart: an error for an unknown
    // key, a warning for an absent value.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
    EXPECT_EQ(data.Get("parameterValue"), std::nullopt);
    EXPECT_TRUE(log.Contains("[Telemetry] Object value is null for: parameterValue"));
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1u);
}

TEST(TelemetricData, TypedReadsFallBackToZeroValues) {
    // The key exists but holds a string, so the span getter meets the wrong type and must return
    // zero instead of throwing.
    TelemetricData data(TelemetryEventType::Correlation, {{"duration", std::string("not a span")}});
    EXPECT_EQ(data.GetTimeSpan("duration"), TimeSpan(0));
    EXPECT_EQ(data.GetTimeSpan("missing"), TimeSpan(0));
    auto zero = data.GetDateTime("time");
    // The zero time is a date in year 1, not the 1970 epoch, so compare with ZeroDateTime to
    // detect a missing time.
    EXPECT_EQ(zero, Korvane::Entity::ZeroDateTime);
    // year_month_day is built from whole days, so the time is rounded down first.
    auto ymd = std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(zero));
    EXPECT_EQ(static_cast<int>(ymd.year()), 1);
}

TEST(TelemetricData, AddReplacesInPlaceAndAppendsNewKeys) {
    TelemetricData data(TelemetryEventType::Ui, {{"a", std::string("1")}, {"b", std::string("2")}});
    // Replacing a keeps its place at the front; only the new key c goes to the end, giving a, b, c
    // with a now 3.
    data.Add("a", std::string("3"));
    data.Add("c", std::string("4"));
    EXPECT_EQ(Keys(data), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(data.Get("a"), "3");
}

}  // namespace
