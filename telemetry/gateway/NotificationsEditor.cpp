/*
 * Writes schedule and cancel calls to the log instead of carrying them out, so there is no list of
 * notifications for a cancel to act on. The only lasting state is in the preferences, where the
 * temporary permission flag sits under the key that NotificationsAndroid defines. Inject or Setup
 * has to run before the clock or the preferences are used.
 */
#include "telemetry/gateway/NotificationsEditor.h"

#include "engine/core/IClock.h"
#include "engine/core/Log.h"
#include "engine/prefs/IPreferences.h"
#include "telemetry/gateway/NotificationsAndroid.h"
#include "telemetry/gateway/ShortLocalTime.h"

namespace Korvane::Gateway::MobileNotifications {

void NotificationsEditor::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Engine::IPreferences>(), resolve.Get<Engine::IClock>());
}

void NotificationsEditor::Setup(Engine::IPreferences& p, const Engine::IClock& c) {
    preferences = &p;
    clock = &c;
}

int NotificationsEditor::ScheduleNotification(int secondsFromNow, const std::string& title,
                                              const std::string& message, const std::string& data) {
    Engine::Log::Info("Schedule Notification at " + ShortLocalTimeFromNow(*clock, secondsFromNow) + " " + title + ": " +
                      message + ", data:" + (data.empty() ? std::string("none") : data));
    // Each call returns 0, so callers cannot tell two notifications apart by id.
    return 0;
}

void NotificationsEditor::CancelNotification(int id) { Engine::Log::Info("Cancel Notification " + std::to_string(id)); }

void NotificationsEditor::CancelAllNotifications() { Engine::Log::Info("Cancel All Notifications"); }

void NotificationsEditor::CancelAllShownNotifications() { Engine::Log::Info("Cancel All Shown Notifications"); }

// True once the key exists, whatever value it holds.
bool NotificationsEditor::DidEverAskForNotificationPermission() { return preferences->HasKey(AskedKey); }

void NotificationsEditor::SetIsTemporaryPermissionEnabled(bool value) {
    preferences->SetInt(NotificationsAndroid::PrefTempConstentKey, value ? 1 : 0);
    preferences->Save();
}

bool NotificationsEditor::IsTemporaryPermissionEnabled() {
    // A key that was not written reads as 0, so the answer is false until the setter has stored 1.
    return preferences->GetInt(NotificationsAndroid::PrefTempConstentKey, 0) == 1;
}

}  // namespace Korvane::Gateway::MobileNotifications
