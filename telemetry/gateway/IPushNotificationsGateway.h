#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Observable.h"
#include "engine/core/Unit.h"

namespace Korvane::Gateway {

// Push subscription and permission, and the push notification that the player opened.
class IPushNotificationsGateway {
public:
    virtual ~IPushNotificationsGateway() = default;
    virtual void Init() = 0;
    // Throws when no player profile has been read (the ids to tag are missing).
    virtual void SubscribeToPushNotifications(std::function<void(bool)> onResult) = 0;
    virtual void UnsubscribeFromPushNotifications(std::function<void(bool)> onResult) = 0;
    // The permission is granted and the device's subscription is on.
    virtual bool PushNotificationsOn() const = 0;
    virtual bool UserEverAskedForPermission() const = 0;
    virtual const Engine::Observable<Engine::Unit>& OnSubscribed() const = 0;
    // [body, title]
    virtual const Engine::Observable<std::vector<std::string>>& OnOpenedFromNotification() const = 0;
};

}  // namespace Korvane::Gateway
