/*
 * Declares a notifications gateway that forwards its work to a scheduler, a preferences store and
 * a clock. Inject fetches the three from the resolver and hands them to Setup, which stores their
 * addresses, so one of these two calls has to come before the others are used.
 */
#pragma once
#include "engine/core/Initializable.h"
#include "engine/core/Resolver.h"
#include "telemetry/interactor/ILocalNotificationsGateway.h"

namespace Engine {
class IClock;
class ILocalNotificationScheduler;
class IPreferences;
}  // namespace Engine

namespace Korvane::Gateway::MobileNotifications {

// Local notifications on the device's scheduler, all on the one channel "truskNotification". Showing them
// needs no prompt: the right is granted at once.
class NotificationsAndroid final : public Interactor::ILocalNotificationsGateway, public Engine::Initializable {
public:
    // Registering the channel and scheduling on it both use this constant, because the two ids
    // have to match.
    static constexpr const char* ChannelId = "truskNotification";
    // NotificationsEditor uses this key too. Stored values are found by its exact spelling, so
    // changing it would leave earlier ones unread.
    static constexpr const char* PrefTempConstentKey = "PrefTempConstent";
    static constexpr const char* PrefAskedKey = "PrefAsked";
    static constexpr const char* LargeIcon = "icon_0";

    void Inject(Engine::Resolver& resolve);
    void Setup(Engine::ILocalNotificationScheduler& scheduler, Engine::IPreferences& preferences,
               const Engine::IClock& clock);

    void Initialize() override;
    void RegisterForLocalNotifications(std::function<void(bool)> onResult) override;
    int ScheduleNotification(int secondsFromNow, const std::string& title, const std::string& message,
                             const std::string& data) override;
    void CancelNotification(int id) override;
    void CancelAllNotifications() override;
    bool DidEverAskForNotificationPermission() override;
    void IsNotificationPermissionGranted(std::function<void(bool)> onResult) override;
    void SetIsTemporaryPermissionEnabled(bool value) override;
    bool IsTemporaryPermissionEnabled() override { return true; }
    void CancelAllShownNotifications() override;

private:
    // Borrowed, not owned: the three objects have to outlive this gateway.
    Engine::ILocalNotificationScheduler* scheduler = nullptr;
    Engine::IPreferences* preferences = nullptr;
    const Engine::IClock* clock = nullptr;
};

}  // namespace Korvane::Gateway::MobileNotifications
