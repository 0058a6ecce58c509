#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Lifetime.h"
#include "engine/device/IDesktopNotifications.h"
#include "engine/device/ILocalNotificationScheduler.h"
#include "engine/device/LocalNotificationStore.h"

namespace Engine {

class MainLoop;

// The desktop's local-notification scheduler: the notifications still to show live in a file of the data
// folder (owner-only), so they survive the app; each one is shown on the desktop's notification area when
// its UTC fire time has come while the app runs, and a missed one at the app's next start. The desktop cannot
// start the app from a notification, so LastOpenedNotificationData is always none here.
class LocalNotificationScheduler final : public ILocalNotificationScheduler {
public:
    static constexpr const char* FileName = "local-notifications.json";

    // Checks for due notifications at every frame of `loop` (none: only when ShowDue is called).
    LocalNotificationScheduler(std::filesystem::path file, const IClock& clock, IDesktopNotifications& desktop,
                               MainLoop* loop);
    ~LocalNotificationScheduler() override;
    LocalNotificationScheduler(const LocalNotificationScheduler&) = delete;
    LocalNotificationScheduler& operator=(const LocalNotificationScheduler&) = delete;

    void RegisterChannel(const NotificationChannel& channel) override;
    int Schedule(const std::string& channel, UtcTime fireTime, const std::string& title, const std::string& text,
                 const std::optional<std::string>& data, const std::string& largeIcon) override;
    void Cancel(int id) override;
    void CancelAll() override;
    void CancelAllShown() override;
    std::optional<std::string> LastOpenedNotificationData() const override { return std::nullopt; }

    // Shows every notification whose time has come, in the order of their fire times.
    void ShowDue();
    const std::vector<StoredLocalNotification>& Scheduled() const { return store.entries; }
    // Scheduler id -> desktop id of the notifications on show.
    const std::map<int, uint32_t>& ShownIds() const { return shown; }
    const std::map<std::string, NotificationChannel>& Channels() const { return channels; }

private:
    void Save();

    std::filesystem::path file;
    const IClock& clock;
    IDesktopNotifications& desktop;
    LocalNotificationStore store;
    std::map<int, uint32_t> shown;
    std::map<std::string, NotificationChannel> channels;
    CompositeDisposable subscriptions;
    Lifetime life;
};

}  // namespace Engine
