/*
 * Holds the state that one push subscription needs across asynchronous library callbacks. Inject
 * resolves the collaborators and forwards them to Setup; Init then hands the library its handlers,
 * and Dispose ends the link. Results leave by two routes: the callback given with a request, and
 * two subjects shown to others as const observables.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Disposable.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resolver.h"
#include "engine/core/Subject.h"
#include "telemetry/gateway/IPushLibrary.h"
#include "telemetry/gateway/IPushNotificationsGateway.h"

namespace Engine {
class IPreferences;
}

namespace Korvane::Gateway {

class IUserGateway;

// The only class that calls the push library: starts it, subscribes the signed-in player (the tag "userId" =
// the user id, the external user id = the player id), unsubscribes, and passes on the push that was opened.
class PushNotificationsServerGateway final : public IPushNotificationsGateway, public Engine::Disposable {
public:
    static constexpr const char* AskedPushKey = "AskedPush";

    PushNotificationsServerGateway();
    void Inject(Engine::Resolver& resolve);
    void Setup(IUserGateway& userGateway, Engine::IPreferences& preferences, IPushLibrary& library,
               std::string appId, std::string serviceUrl);
    void Dispose() override;

    void Init() override;
    void SubscribeToPushNotifications(std::function<void(bool)> onResult) override;
    void UnsubscribeFromPushNotifications(std::function<void(bool)> onResult) override;
    bool PushNotificationsOn() const override;
    bool UserEverAskedForPermission() const override;
    void SetUserEverAskedForPermission(bool value);
    const Engine::Observable<Engine::Unit>& OnSubscribed() const override { return onSubscribed; }
    const Engine::Observable<std::vector<std::string>>& OnOpenedFromNotification() const override {
        return onOpenedFromNotification;
    }

    // The answer to the prompt arrives here, possibly long after the subscribing call returned,
    // and uses up promptResult.
    void OnPushPermissionAnswer(bool accepted);
    void HandleNotificationOpened(const PushNotificationPayload& result);
    void HandleNotificationReceived(const PushNotificationPayload& notification);

private:
    void TagPlayer();

    // These three pointers are borrowed: they are null until Setup and are not deleted here.
    IUserGateway* userGateway = nullptr;
    Engine::IPreferences* preferences = nullptr;
    IPushLibrary* library = nullptr;
    std::string appId;
    std::string serviceUrl;
    Engine::Subject<Engine::Unit> onSubscribed;
    Engine::Subject<std::vector<std::string>> onOpenedFromNotification;
    // Holds at most one waiting caller; it is emptied before that caller is answered.
    std::function<void(bool)> promptResult;
    // The callbacks given to the library are wrapped by this, so that ending it in Dispose cuts
    // them off from the gateway.
    Engine::Lifetime life;
};

}  // namespace Korvane::Gateway
