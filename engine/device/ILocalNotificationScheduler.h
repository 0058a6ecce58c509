#pragma once
#include <optional>
#include <string>

#include "engine/core/IClock.h"

namespace Engine {

// A channel of local notifications, as the device knows it.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // 0 to 4
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    int lockScreenVisibility = 0;  // private
};

// The device's scheduler of local notifications: a notification is shown at its fire time while the app
// runs, or at the app's next start when it was missed. Ids are positive and increasing.
class ILocalNotificationScheduler {
public:
    virtual ~ILocalNotificationScheduler() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual int Schedule(const std::string& channel, UtcTime fireTime, const std::string& title,
                         const std::string& text, const std::optional<std::string>& data,
                         const std::string& largeIcon) = 0;
    // Cancels a scheduled notification, or closes it when it is already shown.
    virtual void Cancel(int id) = 0;
    virtual void CancelAll() = 0;
    virtual void CancelAllShown() = 0;
    // The data of the notification through which the app was started; none when it was not started from one.
    virtual std::optional<std::string> LastOpenedNotificationData() const = 0;
};

}  // namespace Engine
