/*
 * Schedules and cancels local notifications by name, keeping a list that pairs each name with the
 * id the gateway returned. Initialize loads the list from the preferences; CreateNotification and
 * DeleteNotification change it in memory and write it back whole. Setup must come before
 * everything else, since the gateway and the preferences are used without a null check. Initialize
 * should precede the first CreateNotification, because a list that was never loaded counts as
 * empty and the next save replaces the stored one.
 */
#include "telemetry/interactor/SchedulePushNotification.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TaggedLog.h"
#include "engine/device/ILocalNotificationScheduler.h"
#include "engine/prefs/IPreferences.h"
#include "telemetry/interactor/ILocalNotificationsGateway.h"

namespace Korvane::Interactor::MobileNotifications {

namespace {
constexpr Engine::TaggedLog ClassLog{"SchedulePushNotification"};
}  // namespace

void SchedulePushNotification::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<ILocalNotificationsGateway>(), resolve.Get<Engine::IPreferences>(),
          resolve.TryGet<Engine::ILocalNotificationScheduler>());
}

void SchedulePushNotification::Setup(ILocalNotificationsGateway& gateway, Engine::IPreferences& prefs,
                                     Engine::ILocalNotificationScheduler* deviceScheduler) {
    localNotificationsGateway = &gateway;
    preferences = &prefs;
    scheduler = deviceScheduler;
}

void SchedulePushNotification::Initialize() { LoadDictionary(); }

void SchedulePushNotification::Dispose() {
    disposables.Dispose();
    life.End();
}

void SchedulePushNotification::CreateNotification(const std::string& notificationId, int secondsFromNowToShow,
                                                  const std::string& title, const std::string& message,
                                                  const std::string& data) {
    if (!localNotificationsGateway->IsTemporaryPermissionEnabled()) return;
    // The permission answer comes through a callback, so the texts are captured by value; the
    // caller's strings may be gone by then. After a refusal nothing is scheduled or stored.
    localNotificationsGateway->RegisterForLocalNotifications(
        life.Guard([this, notificationId, secondsFromNowToShow, title, message, data](bool allowed) {
            if (!allowed) return;
            // The old entry has to go before the new one is added, because lookups return the
            // first match. If "daily" has id 7 and the new id is 9, 7 is cancelled and removed,
            // and only "daily" with 9 remains.
            if (HasScheduledIdByNotificationId(notificationId)) DeleteNotification(notificationId);
            const int scheduledId =
                localNotificationsGateway->ScheduleNotification(secondsFromNowToShow, title, message, data);
            if (!notificationIds) notificationIds.emplace();
            notificationIds->emplace_back(notificationId, scheduledId);
            SaveDictionary();
        }));
}

bool SchedulePushNotification::WasAppOpenedFromLocalNotification() const {
    // Any data counts, even an empty string; only a missing value means the app was opened some
    // other way.
    return GetDataByAppOpenedFromLocalNotification().has_value();
}

std::optional<std::string> SchedulePushNotification::GetDataByAppOpenedFromLocalNotification() const {
    if (scheduler == nullptr) return std::nullopt;
    return scheduler->LastOpenedNotificationData();
}

void SchedulePushNotification::CancelAllShownNotifications() {
    localNotificationsGateway->CancelAllShownNotifications();
}

void SchedulePushNotification::DeleteNotification(const std::string& notificationId) {
    if (!notificationIds) {
        Engine::Log::Warning("notificationIds is null when deleting: " + notificationId + " will load dict");
        // A list not loaded yet is read now, so that a notification stored by an earlier run can
        // still be found and cancelled.
        LoadDictionary();
    }
    const int scheduledId = GetScheduledIdByNotification(notificationId);
    // An unknown name ends here, with nothing cancelled and nothing written.
    if (scheduledId < 0) return;
    // The id must be looked up before the entry is removed, since the gateway cancels by id and
    // not by name.
    localNotificationsGateway->CancelNotification(scheduledId);
    RemoveNotificationId(notificationId);
    SaveDictionary();
}

bool SchedulePushNotification::HasScheduledIdByNotificationId(const std::string& notificationId) const {
    // Zero is a valid id; only negative numbers mean that the name is unknown.
    return GetScheduledIdByNotification(notificationId) >= 0;
}

int SchedulePushNotification::GetScheduledIdByNotification(const std::string& notificationId) const {
    if (!notificationIds) return -1;
    for (const auto& entry : *notificationIds) {
        if (entry.notificationId == notificationId) return entry.scheduledId;
    }
    return -1;
}

void SchedulePushNotification::RemoveNotificationId(const std::string& notificationId) {
    if (!notificationIds) return;
    // Removes every entry with this name, but only in memory; the caller has to save.
    std::erase_if(*notificationIds,
                  [&notificationId](const NotificationIdAndScheduledId& e) { return e.notificationId == notificationId; });
}

// Whatever the store holds, the list has a value afterwards: the stored entries, or an empty list
// when the key is missing or the text can't be parsed. Entries held in memory before the call are
// replaced.
void SchedulePushNotification::LoadDictionary() {
    if (preferences->HasKey(PrefKey)) {
        const std::string text = preferences->GetString(PrefKey);
        if (auto read = NotificationScheduledIds::FromJson(text)) {
            Engine::Log::Info("WILL LOPAD FROM DATA:" + text);
            notificationIds = std::move(read->ids);
            Engine::Log::Info("Will load notidic: " + text);
            return;
        }
        // The stored text is left out: it is not what this app writes. The next save replaces it.
        ClassLog.Warning("The stored notification map cannot be read; starting empty");
    }
    notificationIds.emplace();
}

void SchedulePushNotification::SaveDictionary() {
    // A list that was never loaded is written as an empty one.
    NotificationScheduledIds value(notificationIds.value_or(std::vector<NotificationIdAndScheduledId>{}));
    preferences->SetString(PrefKey, NotificationScheduledIds::ToJson(value));
    preferences->Save();
}

}  // namespace Korvane::Interactor::MobileNotifications
