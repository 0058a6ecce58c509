/*
 * Drives the scheduler with a simulated clock and loop and reads the outcome from an in-memory
 * notification list. A scheduled entry goes to a file, waits until the loop passes its fire time,
 * then moves to the desktop list, where cancelling or clicking takes it away. Destroying the
 * scheduler and opening another on the same file stands for an app restart. The last test checks
 * the desktop list and its events alone.
 */
#include "engine/device/LocalNotificationScheduler.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/device/DesktopNotifications.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestLoop.h"

namespace {

// The scheduler works on the fixture's clock, loop and desktop, so each test holds it in a local
// variable that is destroyed before these members.
class LocalNotificationSchedulerTest : public ::testing::Test {
protected:
    std::unique_ptr<Engine::LocalNotificationScheduler> Open() {
        return std::make_unique<Engine::LocalNotificationScheduler>(file, loop.Clock(), desktop, &loop.Loop());
    }
    // Counts from the loop's simulated time, not the system's, and cuts to whole milliseconds:
    // In(2.5) is 2500 ms ahead.
    Engine::UtcTime In(double seconds) {
        return loop.Clock().UtcNow() + std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000));
    }

    TestSupport::LogCapture logs;
    TestSupport::TestLoop loop;
    TestSupport::TempFolder folder;
    std::filesystem::path file = folder.Path() / Engine::LocalNotificationScheduler::FileName;
    Engine::DesktopNotifications desktop;
};

TEST_F(LocalNotificationSchedulerTest, KeepsItsEntriesInAnOwnerOnlyFileAndShowsAMissedOneAtTheNextStart) {
    auto first = Open();
    const int a = first->Schedule("c", In(10), "A", "first", std::string("https://example.com"), "icon_0");
    const int b = first->Schedule("c", In(5), "B", "second", std::nullopt, "icon_0");
    EXPECT_GT(a, 0);
    EXPECT_GT(b, a);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    first.reset();  // the app ends before either is due

    // No scheduler exists while these 60 seconds pass, so both entries, due at 10 and 5, are
    // overdue when the file is opened again.
    loop.Step(60);
    auto second = Open();
    ASSERT_EQ(second->Scheduled().size(), 2u);
    // The stored list keeps the order of scheduling, so index 0 is "A" although "B" is due
    // earlier.
    EXPECT_EQ(second->Scheduled()[0].data, std::optional<std::string>("https://example.com"));
    EXPECT_EQ(second->Scheduled()[1].data, std::nullopt);
    // Opening shows nothing by itself; the first frame of the loop shows all overdue entries.
    loop.Frames(1);
    ASSERT_EQ(desktop.Shown().size(), 2u);
    EXPECT_EQ(desktop.Shown()[0].title, "B") << "in the order of their fire times";
    EXPECT_EQ(desktop.Shown()[1].title, "A");
    EXPECT_TRUE(second->Scheduled().empty());
    // The list is empty by now, so the next id cannot be worked out from the remaining entries.
    EXPECT_GT(second->Schedule("c", In(5), "C", "third", std::nullopt, ""), b) << "ids keep increasing";
}

TEST_F(LocalNotificationSchedulerTest, CancelRemovesAScheduledOneOrClosesAShownOne) {
    auto scheduler = Open();
    const int shownId = scheduler->Schedule("c", In(1), "Shown", "", std::nullopt, "");
    const int waiting = scheduler->Schedule("c", In(100), "Waiting", "", std::nullopt, "");
    // Two seconds pass the first fire time (1) but not the second (100), which leaves one shown
    // and one waiting.
    loop.Step(2);
    ASSERT_EQ(desktop.Shown().size(), 1u);
    scheduler->Cancel(shownId);
    EXPECT_TRUE(desktop.Shown().empty());
    scheduler->Cancel(waiting);
    loop.Step(200);
    EXPECT_TRUE(desktop.Shown().empty());

    scheduler->Schedule("c", In(1), "One", "", std::nullopt, "");
    scheduler->Schedule("c", In(50), "Two", "", std::nullopt, "");
    loop.Step(2);
    scheduler->CancelAll();
    loop.Step(100);
    EXPECT_TRUE(desktop.Shown().empty());
    EXPECT_TRUE(scheduler->Scheduled().empty());

    scheduler->Schedule("c", In(1), "Clicked", "", std::nullopt, "");
    loop.Step(2);
    desktop.Click(desktop.Shown().at(0).id);
    EXPECT_TRUE(scheduler->ShownIds().empty()) << "a notification the user closed is no longer shown";
}

TEST_F(LocalNotificationSchedulerTest, AnUnreadableFileStartsEmptyWithAWarning) {
    // Broken JSON, valid JSON of the wrong kind, and an entry that lacks members and whose id 5 is
    // above lastId 1; the last does not tell which of its two flaws is refused.
    for (const char* text : {"{", "null", R"({"lastId":1,"entries":[{"id":5,"fireTimeUtcMs":1}]})"}) {
        std::ofstream(file) << text;
        // Otherwise the warning from the previous text would satisfy the check for this one.
        logs.entries.clear();
        auto scheduler = Open();
        EXPECT_TRUE(scheduler->Scheduled().empty()) << text;
        EXPECT_TRUE(logs.Contains("[LocalNotifications] The stored notifications cannot be read")) << text;
    }
}

TEST(DesktopNotificationsTest, TheInAppListKeepsShownNotificationsUntilClosedOrClicked) {
    Engine::DesktopNotifications desktop;
    std::vector<std::string> events;
    auto a = desktop.OnClicked().Subscribe([&](uint32_t id) { events.push_back("clicked " + std::to_string(id)); });
    auto b = desktop.OnClosed().Subscribe([&](uint32_t id) { events.push_back("closed " + std::to_string(id)); });
    const uint32_t first = desktop.Show("T1", "B1");
    const uint32_t second = desktop.Show("T2", "B2");
    EXPECT_GT(second, first);
    desktop.Click(first);
    desktop.Close(second);
    // Closing an id twice or clicking one that is not in the list must raise no event.
    desktop.Close(second);
    desktop.Click(12345);
    // A click also closes, so the first notification gives two events, clicked before closed.
    EXPECT_EQ(events, (std::vector<std::string>{"clicked " + std::to_string(first), "closed " + std::to_string(first),
                                                "closed " + std::to_string(second)}));
    EXPECT_TRUE(desktop.Shown().empty());
}

}  // namespace
