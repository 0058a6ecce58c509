/*
 * Tests how the queue keeps events in preferences under the key reportQueue as JSON text. Report
 * appends a record with its local time and Dequeue takes the oldest one, removing the key once the
 * list is empty. The preferences hold all that has to survive a restart, so a new instance on the
 * same preferences continues where the old one stopped. Text that cannot be read is logged and
 * dropped, so that it does not block later events.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/VirtualClock.h"
#include "engine/prefs/MemoryPreferences.h"
#include "telemetry/interactor/ReportEventRebootSafe.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace Korvane::Interactor::Tracking;
using Korvane::Entity::Telemetry::TelemetryEventType;

class ReportEventRebootSafeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A two hour offset makes local time differ from UTC, so the stored times must show
        // +02:00.
        clock.SetOffset(std::chrono::hours(2));
        queue.Inject(prefs, clock);
    }
    // Reads the raw text without going through the queue's own loader. Parsing throws on text that
    // is not JSON, so use it only after the queue has written.
    nlohmann::json Stored() const { return nlohmann::json::parse(prefs.GetString("reportQueue")); }

    TestSupport::LogCapture log;
    Engine::MemoryPreferences prefs;
    Engine::VirtualClock clock;
    ReportEventRebootSafe queue;
};

TEST_F(ReportEventRebootSafeTest, StoresEventsInOrderWithTheirLocalTimes) {
    queue.Report("Reboot", "stack", "No Stack", TelemetryEventType::Ui);
    // Moves the clock by a fraction of a second, so the second record ends in 01.5 while the first
    // has no fraction.
    clock.Advance(1.5);
    queue.Report("ShowPopUp: Connection error", "Message", "text Stack: No Stack", TelemetryEventType::Ui);
    auto stored = Stored();
    ASSERT_EQ(stored["List"].size(), 2u);
    const auto& first = stored["List"][0];
    // The type is stored as a number, and 0 is Ui.
    EXPECT_EQ(first["Type"], 0);
    std::vector<std::string> keys;
    for (auto it = first["Parameters"].begin(); it != first["Parameters"].end(); ++it) keys.push_back(it.key());
    // nlohmann::json sorts keys; the order of insertion is checked through the ordered reading below.
    EXPECT_EQ(first["Parameters"]["eventName"], "Reboot");
    EXPECT_EQ(first["Parameters"]["Time"], "2026-12-26T14:00:00+02:00");
    EXPECT_EQ(stored["List"][1]["Parameters"]["timeWhenReported"], "2026-12-26T14:00:01.5+02:00");

    auto loaded = queue.LoadQueue();
    ASSERT_TRUE(loaded);
    std::vector<std::string> names;
    for (const auto& [key, value] : (*loaded)[0].Parameters()) names.push_back(key);
    EXPECT_EQ(names,
              (std::vector<std::string>{"eventName", "parameterName", "parameterValue", "timeWhenReported", "Time"}));
}

TEST_F(ReportEventRebootSafeTest, DequeueTakesTheHeadAndDeletesTheKeyWhenEmpty) {
    queue.Report("A", "Event", "A", TelemetryEventType::Ui);
    queue.Report("B", "Event", "B", TelemetryEventType::Ui);
    auto a = queue.Dequeue();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Get("eventName"), "A");
    // B is still waiting, so the key has to remain.
    EXPECT_TRUE(prefs.HasKey("reportQueue"));
    auto b = queue.Dequeue();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Get("eventName"), "B");
    EXPECT_FALSE(prefs.HasKey("reportQueue"));
    // An empty queue gives back no record and does not fail.
    EXPECT_FALSE(queue.Dequeue());
}

TEST_F(ReportEventRebootSafeTest, QueueSurvivesANewInstance) {
    queue.Report("Reboot", "stack", "No Stack", TelemetryEventType::Ui);
    // Shares nothing with the first queue but the preferences and the clock, as after a restart.
    ReportEventRebootSafe afterReboot;
    afterReboot.Inject(prefs, clock);
    auto record = afterReboot.Dequeue();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Get("parameterValue"), "No Stack");
    auto reported = record->Find("Time");
    ASSERT_NE(reported, nullptr);
    // The stored text is turned back into a local time value on loading and does not stay a plain
    // string.
    EXPECT_TRUE(std::holds_alternative<Korvane::Entity::LocalDateTime>(*reported));
}

TEST_F(ReportEventRebootSafeTest, AnUnreadableStoreIsDroppedAfterItsErrorSoLaterEventsAreKept) {
    // Kept, the text would fail every later Enqueue and Dequeue: every event from then on would be lost.
    prefs.SetString("reportQueue", "{not json");
    // The report that meets the bad text is not lost: the error is logged, the text dropped, and
    // the event becomes the only entry of a new list.
    EXPECT_NO_THROW(queue.Report("Reboot", "stack", "No Stack", TelemetryEventType::Ui));
    EXPECT_TRUE(log.Contains("[ReportEventRebootSafe] Cannot Enqueue: "));
    ASSERT_EQ(Stored()["List"].size(), 1u);
    EXPECT_EQ(Stored()["List"][0]["Parameters"]["eventName"], "Reboot");

    // Valid JSON of the wrong shape, a number where the list belongs, is treated like unreadable
    // text.
    prefs.SetString("reportQueue", R"({"List": 5})");
    EXPECT_FALSE(queue.Dequeue());
    EXPECT_TRUE(log.Contains("[ReportEventRebootSafe] Cannot Dequeue: "));
    EXPECT_FALSE(prefs.HasKey("reportQueue"));
    queue.Report("HidePopUp", "stack", "No Stack", TelemetryEventType::Ui);
    auto record = queue.Dequeue();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Get("eventName"), std::optional<std::string>("HidePopUp"));
}

TEST_F(ReportEventRebootSafeTest, ReadsMembersWithoutRegardToCaseAndNullAsEmpty) {
    // Lower-case list, type and parameters must match the same members as the capitalised names
    // the queue writes.
    prefs.SetString("reportQueue", R"({"list":[{"type":1,"parameters":{"eventName":"X","parameterName":"Event","parameterValue":"X"}}]})");
    auto record = queue.Dequeue();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Type, TelemetryEventType::Network);
    EXPECT_EQ(record->Get("eventName"), "X");
    // A stored null or blank text counts as an empty queue, so no error may be logged for it.
    for (const char* none : {"null", "", "  \n"}) {
        prefs.SetString("reportQueue", none);
        EXPECT_FALSE(queue.Dequeue()) << "'" << none << "'";
    }
    EXPECT_FALSE(log.Contains("Cannot Dequeue"));
    prefs.SetString("reportQueue", "");
    queue.Report("Reboot", "stack", "No Stack", TelemetryEventType::Ui);
    EXPECT_EQ(Stored()["List"].size(), 1u);
}

}  // namespace
