/*
 * Drives scheduling, cancelling and showing of local notifications against a real desktop
 * scheduler whose time moves only when a test steps the loop. The fixture's constructor prepares
 * the gateway, and `Start` then connects the use case, so a test can put a stored map into the
 * preferences in between. A created notification passes from the use case through the gateway to
 * the scheduler, while its name and scheduled id are kept as JSON under one preference key. The
 * last tests replace the scheduler or the gateway to cover opening from a notification,
 * permissions and a refused permission.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/device/DesktopNotifications.h"
#include "engine/device/LocalNotificationScheduler.h"
#include "engine/prefs/MemoryPreferences.h"
#include "telemetry/gateway/NotificationsAndroid.h"
#include "telemetry/gateway/NotificationsEditor.h"
#include "telemetry/interactor/SchedulePushNotification.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestLoop.h"

namespace {

using Korvane::Gateway::MobileNotifications::NotificationsAndroid;
using Korvane::Interactor::MobileNotifications::NotificationIdAndScheduledId;
using Korvane::Interactor::MobileNotifications::SchedulePushNotification;

// The stored JSON is compared with this name written out in full, so changing it here means
// changing those literals too.
constexpr const char* Reminder = "rememberPrizeDetails";

// The app-wide pieces on the desktop's scheduler and notification area, on the virtual clock.
class LocalNotificationsTest : public ::testing::Test {
protected:
    // Initializing the gateway registers the channel, so even a test that never calls `Start`
    // finds it in the scheduler.
    LocalNotificationsTest() {
        gateway.Setup(scheduler, preferences, loop.Clock());
        gateway.Initialize();
    }
    // Kept out of the constructor because the use case loads its stored map while starting. A test
    // that needs existing entries writes them first and calls this afterwards.
    void Start() {
        use.Setup(gateway, preferences, &scheduler);
        use.Initialize();
    }
    // Joins title and body with a bar so that one comparison checks both. An empty title shows up
    // as a leading bar, as in "|Soon".
    std::vector<std::string> ShownTexts() const {
        std::vector<std::string> texts;
        for (const auto& n : desktop.Shown()) texts.push_back(n.title + "|" + n.body);
        return texts;
    }

    TestSupport::LogCapture logs;
    TestSupport::TestLoop loop;
    TestSupport::TempFolder folder;
    Engine::MemoryPreferences preferences;
    Engine::DesktopNotifications desktop;
    // Built from the folder, the clock, the desktop and the loop, so those four have to be
    // declared above it. Members are destroyed in reverse order, which keeps them alive for as
    // long as the scheduler exists.
    Engine::LocalNotificationScheduler scheduler{folder.Path() / "local.json", loop.Clock(), desktop, &loop.Loop()};
    NotificationsAndroid gateway;
    SchedulePushNotification use;
};

TEST_F(LocalNotificationsTest, TheChannelIsRegisteredWithItsFixedSettings) {
    // An assertion that ends the test, because `at` on the next line throws when the channel is
    // absent.
    ASSERT_EQ(scheduler.Channels().count("truskNotification"), 1u);
    const auto& channel = scheduler.Channels().at("truskNotification");
    EXPECT_EQ(channel.name, "App Channel");
    EXPECT_EQ(channel.description, "Generic notifications");
    EXPECT_EQ(channel.importance, 4);
    // One flag that is on makes the whole expression true, so this demands that all four are off.
    EXPECT_FALSE(channel.canBypassDnd || channel.canShowBadge || channel.enableLights || channel.enableVibration);
    EXPECT_EQ(channel.lockScreenVisibility, 0);
    EXPECT_TRUE(logs.Contains("Initialized notifications"));
}

TEST_F(LocalNotificationsTest, SchedulingANameTwiceCancelsTheFirstAndKeepsOneEntryWithTheSecondId) {
    Start();
    use.CreateNotification(Reminder, 420, "", "Don\u2019t forget to check out Bike", "https://example.com/bike");
    const int first = use.GetScheduledIdByNotification(Reminder);
    EXPECT_GT(first, 0);
    // The first reminder is due at 420 seconds, so after 100 it is still pending with 320 to go.
    // It can only leave the list by being cancelled, not by being shown.
    loop.Step(100);
    use.CreateNotification(Reminder, 420, "", "Don\u2019t forget to check out Car", "https://example.com/car");
    const int second = use.GetScheduledIdByNotification(Reminder);
    // A larger id proves that the name now leads to a new schedule and not to the entry of the
    // first call.
    EXPECT_GT(second, first);

    ASSERT_EQ(scheduler.Scheduled().size(), 1u) << "the first notification was cancelled";
    EXPECT_EQ(scheduler.Scheduled()[0].id, second);
    EXPECT_EQ(scheduler.Scheduled()[0].channel, "truskNotification");
    EXPECT_EQ(scheduler.Scheduled()[0].data, std::optional<std::string>("https://example.com/car"));
    EXPECT_EQ(scheduler.Scheduled()[0].largeIcon, "icon_0");
    // Compares the complete text, which also fixes the key order and the absence of spaces in what
    // is saved.
    EXPECT_EQ(preferences.GetString("notificationIds102"),
              "{\"ids\":[{\"notificationId\":\"rememberPrizeDetails\",\"scheduledId\":" + std::to_string(second) + "}]}");
    EXPECT_TRUE(logs.Contains("Deleting notification with id: " + std::to_string(first)));
    EXPECT_TRUE(logs.Contains("Scheduling notification at: "));
    // The title is empty, so nothing stands between the line break and the colon.
    EXPECT_TRUE(logs.Contains(". \n: Don\u2019t forget to check out Car"));
}

TEST_F(LocalNotificationsTest, ANotificationIsShownOnTheVirtualClockWhenItsTimeHasCome) {
    Start();
    use.CreateNotification(Reminder, 420, "", "Don\u2019t forget to check out Bike", "");
    // Stops a tenth of a second short of the 420. The next step of 0.2 brings the clock to 420.1,
    // so the two checks enclose the due time from both sides.
    loop.Step(419.9);
    EXPECT_TRUE(desktop.Shown().empty());
    loop.Step(0.2);
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"|Don\u2019t forget to check out Bike"});
    // Showing a notification also takes it off the scheduled list, so it cannot be shown twice.
    EXPECT_TRUE(scheduler.Scheduled().empty());
    EXPECT_EQ(scheduler.Scheduled().size(), 0u);

    use.CancelAllShownNotifications();
    EXPECT_TRUE(desktop.Shown().empty());
}

TEST_F(LocalNotificationsTest, AnUnknownNameIsMinusOneAndDeletingItDoesNothing) {
    Start();
    // -1 is the answer for an unknown name, and real ids are above zero, so the two cannot be
    // confused.
    EXPECT_EQ(use.GetScheduledIdByNotification("other"), -1);
    EXPECT_FALSE(use.HasScheduledIdByNotificationId("other"));
    use.DeleteNotification("other");
    // A deletion that finds nothing must not save either. The key would otherwise appear here with
    // an empty list.
    EXPECT_FALSE(preferences.HasKey("notificationIds102"));
    EXPECT_FALSE(logs.Contains("Deleting notification"));
}

TEST_F(LocalNotificationsTest, DeletingANameRemovesEveryEntryOfItAndCancelsTheFirstId) {
    // Holds the name "a" twice, with ids 7 and 9, a state that creating through the use case
    // avoids because it deletes the old entry first.
    preferences.SetString("notificationIds102",
                          R"({"ids":[{"notificationId":"a","scheduledId":7},{"notificationId":"b","scheduledId":8},)"
                          R"({"notificationId":"a","scheduledId":9}]})");
    Start();
    // The lookup takes the first match in stored order, hence 7 and not 9.
    EXPECT_EQ(use.GetScheduledIdByNotification("a"), 7);
    use.DeleteNotification("a");
    // Both entries of "a" are gone although one id was looked up. If only the first were removed,
    // the name would still resolve, to 9.
    EXPECT_EQ(*use.NotificationIds(), std::vector<NotificationIdAndScheduledId>{NotificationIdAndScheduledId("b", 8)});
    EXPECT_EQ(preferences.GetString("notificationIds102"), R"({"ids":[{"notificationId":"b","scheduledId":8}]})");
    EXPECT_TRUE(logs.Contains("Deleting notification with id: 7"));
}

TEST_F(LocalNotificationsTest, AnUnreadableStoredMapStartsEmptyWithOneWarningAndIsReplacedAtTheNextSave) {
    // The first text is not JSON at all. The others parse but have the wrong shape: no object, no
    // list under "ids", a missing or wrongly typed field, or an array at the top.
    for (std::string stored : {"not json {", "null", "{}", R"({"ids":null})", R"({"ids":[{"notificationId":1}]})",
                               R"({"ids":[{"notificationId":"a","scheduledId":"x"}]})", "[1,2]"}) {
        // Without this the warnings of earlier rounds would add up and the count of one would fail
        // from the second text on.
        logs.entries.clear();
        preferences.SetString("notificationIds102", stored);
        SchedulePushNotification fresh;
        fresh.Setup(gateway, preferences, &scheduler);
        fresh.Initialize();
        ASSERT_TRUE(fresh.NotificationIds().has_value()) << stored;
        EXPECT_TRUE(fresh.NotificationIds()->empty()) << stored;
        EXPECT_EQ(logs.Count(Engine::LogType::Warning), 1u) << stored;
        // This also binds the wording of the warning itself: for the stored text "null", a message
        // with the word null in it would fail.
        EXPECT_FALSE(logs.Contains(stored)) << stored << ": the stored text stays out of the log";
        fresh.CreateNotification(Reminder, 60, "", "Soon", "");
        // `rfind` with position 0 can match only at the very start, so this is a prefix test. It
        // leaves out the scheduled id, which the test does not know in advance.
        EXPECT_EQ(preferences.GetString("notificationIds102").rfind(R"({"ids":[{"notificationId":"rememberPrizeDetails")", 0),
                  0u)
            << stored;
        fresh.Dispose();
    }
}

// The device scheduler as the phone reports the notification that opened the app.
class OpenedFromNotification final : public Engine::ILocalNotificationScheduler {
public:
    void RegisterChannel(const Engine::NotificationChannel&) override {}
    // Keeps nothing and gives back a fixed id, since the test that uses this class asks only about
    // the opening data.
    int Schedule(const std::string&, Engine::UtcTime, const std::string&, const std::string&,
                 const std::optional<std::string>&, const std::string&) override {
        return 1;
    }
    void Cancel(int) override {}
    void CancelAll() override {}
    void CancelAllShown() override {}
    std::optional<std::string> LastOpenedNotificationData() const override { return data; }
    // Empty stands for an ordinary start of the app, a value for a start from a notification.
    std::optional<std::string> data;
};

TEST_F(LocalNotificationsTest, TellsWhetherAndWithWhichDataTheAppWasOpenedFromANotification) {
    Start();
    EXPECT_FALSE(use.WasAppOpenedFromLocalNotification()) << "the desktop cannot start the app from one";
    EXPECT_EQ(use.GetDataByAppOpenedFromLocalNotification(), std::nullopt);

    OpenedFromNotification phone;
    SchedulePushNotification opened;
    opened.Setup(gateway, preferences, &phone);
    opened.Initialize();
    EXPECT_FALSE(opened.WasAppOpenedFromLocalNotification());
    // Set after `Initialize`, so the next checks pass only if the use case asks the scheduler at
    // each call and does not remember the answer from its start.
    phone.data = "https://example.com/prize";
    EXPECT_TRUE(opened.WasAppOpenedFromLocalNotification());
    EXPECT_EQ(opened.GetDataByAppOpenedFromLocalNotification(), phone.data);
    opened.Dispose();
}

TEST_F(LocalNotificationsTest, PermissionsAnswerAtOnceAndTheStoredFlagsAreTheirOwnKeys) {
    std::vector<bool> answers;
    gateway.RegisterForLocalNotifications([&](bool granted) { answers.push_back(granted); });
    gateway.IsNotificationPermissionGranted([&](bool granted) { answers.push_back(granted); });
    // No loop step comes before this check: both callbacks have to run before the calls that
    // received them return.
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    EXPECT_FALSE(gateway.DidEverAskForNotificationPermission());
    preferences.SetInt("PrefAsked", 1);
    EXPECT_TRUE(gateway.DidEverAskForNotificationPermission());
    gateway.SetIsTemporaryPermissionEnabled(false);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(preferences.GetInt("PrefTempConstent", -1), 0);
    // The setter has just stored 0, yet the getter still answers true, so on this gateway the
    // stored flag has no influence on the answer.
    EXPECT_TRUE(gateway.IsTemporaryPermissionEnabled()) << "always allowed on the device";

    Korvane::Gateway::MobileNotifications::NotificationsEditor editor;
    editor.Setup(preferences, loop.Clock());
    EXPECT_FALSE(editor.IsTemporaryPermissionEnabled());
    editor.SetIsTemporaryPermissionEnabled(true);
    EXPECT_TRUE(editor.IsTemporaryPermissionEnabled());
    // The editor gateway only logs the request and returns 0. The empty data argument appears in
    // the log as "none".
    EXPECT_EQ(editor.ScheduleNotification(60, "T", "M", ""), 0);
    EXPECT_TRUE(logs.Contains(" T: M, data:none"));
    // "PrefAsked" is already 1 at this point, so a false answer shows that this gateway reads a
    // different key.
    EXPECT_FALSE(editor.DidEverAskForNotificationPermission());
    preferences.SetInt("AskedForNotificationPermission", 1);
    EXPECT_TRUE(editor.DidEverAskForNotificationPermission());
}

TEST_F(LocalNotificationsTest, NothingIsScheduledWhenLocalNotificationsAreNotAllowed) {
    Korvane::Gateway::MobileNotifications::NotificationsEditor editor;
    editor.Setup(preferences, loop.Clock());  // its temporary flag is off until set
    SchedulePushNotification withEditor;
    // The use case accepts a null scheduler here, and the calls below have to work without one.
    withEditor.Setup(editor, preferences, nullptr);
    withEditor.Initialize();
    withEditor.CreateNotification(Reminder, 420, "", "Soon", "");
    EXPECT_EQ(withEditor.GetScheduledIdByNotification(Reminder), -1);
    // The refusal has to come before anything is saved, or the name would be stored with an id
    // that nothing was scheduled for.
    EXPECT_FALSE(preferences.HasKey("notificationIds102"));
    withEditor.Dispose();
}

}  // namespace
