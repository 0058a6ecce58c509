/*
 * Passes notification requests to the device scheduler on a single channel and keeps permission
 * flags in the preferences. Inject or Setup has to run first, because the scheduler, preferences
 * and clock pointers are null until then. Initialize then registers the channel that
 * ScheduleNotification names, so it belongs before the first scheduling.
 */
#include "telemetry/gateway/NotificationsAndroid.h"

#include <chrono>

#include "engine/core/IClock.h"
#include "engine/core/Log.h"
#include "engine/device/ILocalNotificationScheduler.h"
#include "engine/prefs/IPreferences.h"
#include "telemetry/gateway/ShortLocalTime.h"

namespace Korvane::Gateway::MobileNotifications {

void NotificationsAndroid::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Engine::ILocalNotificationScheduler>(), resolve.Get<Engine::IPreferences>(),
          resolve.Get<Engine::IClock>());
}

void NotificationsAndroid::Setup(Engine::ILocalNotificationScheduler& s, Engine::IPreferences& p,
                                 const Engine::IClock& c) {
    scheduler = &s;
    preferences = &p;
    clock = &c;
}

void NotificationsAndroid::Initialize() {
    Engine::NotificationChannel channel;
    channel.id = ChannelId;
    channel.name = "App Channel";
    channel.description = "Generic notifications";
    channel.importance = 4;
    channel.canBypassDnd = false;
    channel.canShowBadge = false;
    channel.enableLights = false;
    channel.enableVibration = false;
    channel.lockScreenVisibility = 0;
    scheduler->RegisterChannel(channel);
    Engine::Log::Info("Initialized notifications");
}

void NotificationsAndroid::RegisterForLocalNotifications(std::function<void(bool)> onResult) {
    // The answer comes before this method returns. An empty callback is skipped, since calling an
    // empty std::function throws.
    if (onResult) onResult(true);
}

void NotificationsAndroid::IsNotificationPermissionGranted(std::function<void(bool)> onResult) {
    if (onResult) onResult(true);
}

int NotificationsAndroid::ScheduleNotification(int secondsFromNow, const std::string& title,
                                               const std::string& message, const std::string& data) {
    Engine::Log::Info("Scheduling notification at: " + ShortLocalTimeFromNow(*clock, secondsFromNow) + ". \n" + title +
                      ": " + message);
    // A call at 12:00:00 UTC with 90 seconds gives a fire time of 12:01:30 UTC; the log line shows
    // local time instead.
    const auto fireTime = clock->UtcNow() + std::chrono::seconds(secondsFromNow);
    // Empty data reaches the scheduler as nullopt, not as an empty string.
    const std::optional<std::string> intentData = data.empty() ? std::nullopt : std::optional<std::string>(data);
    return scheduler->Schedule(ChannelId, fireTime, title, message, intentData, LargeIcon);
}

void NotificationsAndroid::CancelNotification(int id) {
    Engine::Log::Info("Deleting notification with id: " + std::to_string(id));
    scheduler->Cancel(id);
}

void NotificationsAndroid::CancelAllNotifications() {
    Engine::Log::Info("Deleting all notifications");
    scheduler->CancelAll();
}

void NotificationsAndroid::CancelAllShownNotifications() { scheduler->CancelAllShown(); }

// Only the presence of the key counts, so a stored 0 would also give true.
bool NotificationsAndroid::DidEverAskForNotificationPermission() { return preferences->HasKey(PrefAskedKey); }

void NotificationsAndroid::SetIsTemporaryPermissionEnabled(bool value) {
    // Stored as 1 or 0, the form in which NotificationsEditor reads the same key back.
    preferences->SetInt(PrefTempConstentKey, value ? 1 : 0);
    preferences->Save();
}

}  // namespace Korvane::Gateway::MobileNotifications
