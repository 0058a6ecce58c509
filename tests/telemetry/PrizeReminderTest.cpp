#include <gtest/gtest.h>

#include "engine/device/DesktopNotifications.h"
#include "engine/device/LocalNotificationScheduler.h"
#include "engine/device/WebAddressOpener.h"
#include "engine/prefs/MemoryPreferences.h"
#include "contest/gateway/ActiveGameInfoGateway.h"
#include "telemetry/delivery/RememberPrizeDetailsButton.h"
#include "telemetry/gateway/NotificationsAndroid.h"
#include "tests/contest/ContestFakes.h"
#include "telemetry/interactor/CreateNotificationToRememberPrizeDetails.h"
#include "telemetry/interactor/SchedulePushNotification.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestLoop.h"

namespace {

using Korvane::Interactor::Communication::CreateNotificationToRememberPrizeDetails;

// The desktop cannot start the app from a notification; this stands for a phone that did, with `data`.
class StartedFromNotification final : public Engine::ILocalNotificationScheduler {
public:
    void RegisterChannel(const Engine::NotificationChannel&) override {}
    // Nothing is stored and the id is fixed, because this double serves only for the start of the
    // app, not for what gets scheduled.
    int Schedule(const std::string&, Engine::UtcTime, const std::string&, const std::string&,
                 const std::optional<std::string>&, const std::string&) override {
        return 1;
    }
    void Cancel(int) override {}
    void CancelAll() override {}
    void CancelAllShown() override { ++shownCancelled; }
    std::optional<std::string> LastOpenedNotificationData() const override { return data; }

    // Empty stands for an ordinary start, where no notification was tapped.
    std::optional<std::string> data;
    int shownCancelled = 0;
};

class PrizeReminder : public ::testing::Test {
protected:
    PrizeReminder() {
        gateway.Setup(scheduler, preferences, loop.Clock());
        gateway.Initialize();
    }
    // The argument decides only where the opening data comes from. The gateway was already bound
    // to the real scheduler in the constructor, so new reminders land there either way.
    void Start(Engine::ILocalNotificationScheduler& opening) {
        schedule.Setup(gateway, preferences, &opening);
        schedule.Initialize();
        reminder.Setup(schedule, &opener, loop.Loop().GetScheduler());
        reminder.Initialize();
    }
    // The reminder goes first because it was set up on the scheduling use case. One test never
    // calls Start, so both Dispose calls must also cope with objects that were not set up.
    ~PrizeReminder() override {
        reminder.Dispose();
        schedule.Dispose();
    }

    TestSupport::LogCapture logs;
    TestSupport::TestLoop loop;
    TestSupport::TempFolder folder;
    Engine::MemoryPreferences preferences;
    Engine::DesktopNotifications desktop;
    // It is built from the folder, the clock, the desktop and the loop, so it has to stay declared
    // after them; members are destroyed in reverse, which takes it down first.
    Engine::LocalNotificationScheduler scheduler{folder.Path() / "local.json", loop.Clock(), desktop, &loop.Loop()};
    Korvane::Gateway::MobileNotifications::NotificationsAndroid gateway;
    Korvane::Interactor::MobileNotifications::SchedulePushNotification schedule;
    CreateNotificationToRememberPrizeDetails reminder;
    std::vector<std::string> opened;
    // Replaces the launching of a browser. The address is expected as the last argument, so argv
    // must not be empty, and returning true reports a successful launch.
    Engine::WebAddressOpener opener{[this](const std::vector<std::string>& argv) {
        opened.push_back(argv.back());
        return true;
    }};
};

TEST_F(PrizeReminder, PressingTwiceLeavesOneReminderSevenMinutesAhead) {
    Start(scheduler);
    // The loop is not stepped between this reading and the presses, so the fire time can be
    // compared exactly instead of within a tolerance.
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(loop.Clock().UtcNow().time_since_epoch());
    reminder.Create("https://korvane.test/ps5", "A PS5");
    reminder.Create("https://korvane.test/bike", "A bike");
    // The second press replaces the first: one entry is left, and its text and data both belong to
    // the bike.
    ASSERT_EQ(scheduler.Scheduled().size(), 1u);
    const auto& entry = scheduler.Scheduled()[0];
    EXPECT_EQ(entry.title, "");
    EXPECT_EQ(entry.text, "Don\u2019t forget to check out A bike");
    EXPECT_EQ(entry.data, std::optional<std::string>("https://korvane.test/bike"));
    // Seven minutes are 7 * 60 * 1000 = 420000 ms.
    EXPECT_EQ(entry.fireTimeUtcMs, now.count() + 420000);
    EXPECT_GE(schedule.GetScheduledIdByNotification("rememberPrizeDetails"), 1);
}

TEST_F(PrizeReminder, AStartFromTheReminderOpensOnlyAWholeWebAddressHalfASecondLater) {
    struct Case {
        const char* what;
        std::optional<std::string> data;
        bool opens;
    } cases[] = {
        {"a web address", "https://korvane.test/ps5", true},
        {"a text that only mentions one", "see http://korvane.test", false},
        {"another scheme", "javascript:alert(1)", false},
        {"not started from a notification", std::nullopt, false},
    };
    // Every case builds its own pair of use cases, because the opening data is looked at when they
    // start up. The fixture's pair stays unused here.
    for (const auto& c : cases) {
        opened.clear();
        StartedFromNotification opening;
        opening.data = c.data;
        Korvane::Interactor::MobileNotifications::SchedulePushNotification started;
        started.Setup(gateway, preferences, &opening);
        started.Initialize();
        CreateNotificationToRememberPrizeDetails check;
        check.Setup(started, &opener, loop.Loop().GetScheduler());
        check.Initialize();
        // The two steps bracket the half second: at 0.4 s nothing may have opened yet, at 0.6 s
        // the address must have.
        loop.Step(0.4);
        EXPECT_TRUE(opened.empty()) << c.what;
        loop.Step(0.2);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.what;
        // The log keeps growing over the cases, but the message ends in the case's own data, so a
        // line from an earlier case cannot satisfy a later one. The dash gives the case without
        // data a text to look for.
        EXPECT_EQ(logs.Contains("App opened from notification with url. It will open the url: " + c.data.value_or("-")),
                  c.opens)
            << c.what;
        check.Dispose();
        started.Dispose();
    }
}

TEST_F(PrizeReminder, TheContestScenesButtonRemembersTheActiveContestsMainPrize) {
    Start(scheduler);
    Korvane::Gateway::ActiveGameInfoGateway active;
    ContestTests::FakeToast toast;
    Korvane::Delivery::Game::RememberPrizeDetailsButton button;
    button.Setup(reminder, toast, active);
    // The button is pressed before any game is active, so it has no prize to read and must leave
    // the scheduler empty.
    button.Remember();
    EXPECT_TRUE(scheduler.Scheduled().empty()) << "no active contest: nothing to remember";

    active.SetActiveGame(Korvane::Entity::GameInfoEntity(
        *Engine::Guid::Parse("5b1e2f5e-7a3c-4c1a-9f0e-1d2c3b4a5f60"), "korvane", std::nullopt, Engine::ZeroDateTime, "",
        std::nullopt,
        Korvane::Entity::PrizeEntity(Korvane::Entity::PrizeCategory::Other, "PS5", "A PS5 console", "",
                                     "https://korvane.test/ps5"),
        std::nullopt, "", std::nullopt));
    button.Remember();
    ASSERT_EQ(scheduler.Scheduled().size(), 1u);
    // The text takes the prize's longer wording, "A PS5 console", not the short "PS5" that stands
    // before it in the entity.
    EXPECT_EQ(scheduler.Scheduled()[0].text, "Don\u2019t forget to check out A PS5 console");
    EXPECT_EQ(scheduler.Scheduled()[0].data, std::optional<std::string>("https://korvane.test/ps5"));
    // Two presses gave one toast, so the press without a contest showed no confirmation.
    ASSERT_EQ(toast.shown.size(), 1u);
    EXPECT_TRUE(toast.shown[0].positive);
    EXPECT_EQ(toast.shown[0].message, std::optional<std::string>("Prize saved. You will be notified after the game."));
}

}  // namespace
