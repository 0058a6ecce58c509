#pragma once
#include <functional>
#include <string>

namespace Korvane::Interactor {

// The device's local notifications: the right to show them, scheduling and cancelling.
class ILocalNotificationsGateway {
public:
    virtual ~ILocalNotificationsGateway() = default;
    virtual void RegisterForLocalNotifications(std::function<void(bool)> onResult) = 0;
    // Returns the scheduler's id of the notification.
    virtual int ScheduleNotification(int secondsFromNow, const std::string& title, const std::string& message,
                                     const std::string& data) = 0;
    virtual void CancelNotification(int id) = 0;
    virtual void CancelAllNotifications() = 0;
    virtual void Initialize() = 0;
    virtual bool DidEverAskForNotificationPermission() = 0;
    virtual void IsNotificationPermissionGranted(std::function<void(bool)> onResult) = 0;
    virtual void SetIsTemporaryPermissionEnabled(bool value) = 0;
    virtual bool IsTemporaryPermissionEnabled() = 0;
    virtual void CancelAllShownNotifications() = 0;
};

}  // namespace Korvane::Interactor
