/*
 * Tests how the router turns records into telemetry calls, using a fake gateway that stores each
 * call. Most tests report on the bus and check the operation and texts that arrive. One passes
 * records straight to the router with a callback, the way a caller learns whether a send worked.
 * The record's type decides both which call is made and whether an outcome comes back.
 */
#include <gtest/gtest.h>

#include "telemetry/interactor/ReportEvent.h"
#include "telemetry/interactor/ReportToTelemetry.h"
#include "tests/support/FakeTelemetryFunctions.h"

namespace {

using namespace Korvane::Interactor::Tracking;
using namespace Korvane::Interactor::Tracking::Telemetry;
using Korvane::Entity::DateTime;
using Korvane::Entity::TimeSpan;
using Korvane::Entity::Telemetry::TelemetryEventType;
using Text = std::optional<std::string>;

class ReportToTelemetryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The router keeps working with the bus and the fake after this call, so both have to
        // outlive its Dispose in TearDown.
        router.Inject(bus, telemetry);
        router.OnInjected();
    }
    void TearDown() override { router.Dispose(); }

    ReportEvent bus;
    TestSupport::FakeTelemetryFunctions telemetry;
    ReportToTelemetry router;
};

// One report and the single telemetry call expected from it; texts is not checked when operation
// is null.
struct RoutingCase {
    const char* what;
    std::function<void(IReportEvent&)> report;
    const char* operation;  // nullptr: nothing reaches telemetry
    std::vector<Text> texts;
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Routing : public ReportToTelemetryTest, public ::testing::WithParamInterface<RoutingCase> {};

TEST_P(Routing, SendsEachTypeToItsTelemetryItem) {
    const auto& c = GetParam();
    c.report(bus);
    if (!c.operation) {
        EXPECT_TRUE(telemetry.calls.empty());
        return;
    }
    ASSERT_EQ(telemetry.calls.size(), 1u);
    EXPECT_EQ(telemetry.calls[0].operation, c.operation);
    // Compares the complete list, so an additional or missing text fails as well.
    EXPECT_EQ(telemetry.calls[0].texts, c.texts);
}

// An action is sent in the shape of a name-only event: its name, Event and the name again. The
// parameter Victory is dropped on the way.
INSTANTIATE_TEST_SUITE_P(
    ByType, Routing,
    ::testing::Values(
        RoutingCase{"UiNameOnly", [](IReportEvent& b) { b.Report("X", TelemetryEventType::Ui); }, "TrackEvent",
                    {"X", "Event", "X"}},
        RoutingCase{"Network", [](IReportEvent& b) { b.Report("E291", "statusCode", "401", TelemetryEventType::Network); },
                    "TrackEvent", {"E291", "statusCode", "401"}},
        RoutingCase{"GameStateGoesNowhere", [](IReportEvent& b) { b.Report("X", TelemetryEventType::GameState); },
                    nullptr, {}},
        RoutingCase{"ActionParameterNeverSent",
                    [](IReportEvent& b) { b.ReportAction("LogContestSpecificEvent", "Victory"); }, "TrackEvent",
                    {"LogContestSpecificEvent", "Event", "LogContestSpecificEvent"}},
        RoutingCase{"Correlation",
                    [](IReportEvent& b) {
                        b.ReportCorrelation("Send move: Rock", "c", "p", "t", "d", "data", TimeSpan(0), DateTime{});
                    },
                    "TrackCorrelation", {"Send move: Rock", "c", "p", "t", "d", "data"}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ReportToTelemetryTest, CorrelationPassesItsSpanAndTime) {
    DateTime time = DateTime{} + std::chrono::hours(24 * 365 * 70);  // after 2038
    bus.ReportCorrelation("n", "c", "p", "t", "d", "x", TimeSpan(2'500'000), time);
    ASSERT_EQ(telemetry.calls.size(), 1u);
    // Span and time must arrive unchanged, next to the texts and not converted into them.
    EXPECT_EQ(telemetry.calls[0].duration, TimeSpan(2'500'000));
    EXPECT_EQ(telemetry.calls[0].time, time);
}

TEST_F(ReportToTelemetryTest, OnlyUiAndNetworkRecordsReportTheirOutcome) {
    std::vector<std::pair<TelemetryEventType, std::optional<bool>>> outcomes;
    for (auto type : {TelemetryEventType::Ui, TelemetryEventType::Network, TelemetryEventType::Action,
                      TelemetryEventType::GameState}) {
        // Callbacks from the previous round refer to that round's outcome variable, which no
        // longer exists, so the old calls must be gone before the loop below runs.
        telemetry.calls.clear();
        // Optional, so that a callback with false can be told from no callback at all.
        std::optional<bool> outcome;
        // Action records are keyed by actionName, while the other types use eventName.
        TelemetricData record = type == TelemetryEventType::Action
                                    ? TelemetricData(type, {{"actionName", std::string("A")}})
                                    : ReportEvent::CreateTelemetryEventData("Reboot", "stack", "No Stack", type);
        router.Report(record, [&](bool ok) { outcome = ok; });
        for (auto& call : telemetry.calls) {
            // A call can be recorded without a callback, and invoking an empty std::function would
            // throw.
            if (call.callback) call.callback(false);
        }
        // Added in the order of the type list, which the indexes below depend on.
        outcomes.emplace_back(type, outcome);
    }
    EXPECT_EQ(outcomes[0].second, false);  // Ui: the failure reaches the caller
    EXPECT_EQ(outcomes[1].second, false);  // Network
    EXPECT_EQ(outcomes[2].second, std::nullopt);  // Action never calls back
    EXPECT_EQ(outcomes[3].second, std::nullopt);  // GameState never calls back
}

TEST_F(ReportToTelemetryTest, DisposeStopsRouting) {
    // TearDown disposes the router again, so a second Dispose has to be harmless.
    router.Dispose();
    bus.Report("X", TelemetryEventType::Ui);
    EXPECT_TRUE(telemetry.calls.empty());
}

}  // namespace
