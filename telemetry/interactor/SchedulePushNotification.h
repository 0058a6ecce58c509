#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resolver.h"
#include "telemetry/interactor/NotificationScheduledIds.h"

namespace Engine {
class ILocalNotificationScheduler;
class IPreferences;
}  // namespace Engine
namespace Korvane::Interactor {
class ILocalNotificationsGateway;
}

namespace Korvane::Interactor::MobileNotifications {

// Local notifications under names of the app's own choosing: scheduling a name again replaces the earlier
// notification of that name. The map from names to the scheduler's ids is kept in the stored preferences
// under "notificationIds102" and saved at every change. Also tells with which data the app was opened from
// one of its notifications.
class SchedulePushNotification final : public Engine::Initializable, public Engine::Disposable {
public:
    static constexpr const char* PrefKey = "notificationIds102";

    void Inject(Engine::Resolver& resolve);
    // `scheduler` answers which notification opened the app (may be none).
    void Setup(ILocalNotificationsGateway& gateway, Engine::IPreferences& preferences,
               Engine::ILocalNotificationScheduler* scheduler);
    void Initialize() override;
    void Dispose() override;

    void CreateNotification(const std::string& notificationId, int secondsFromNowToShow, const std::string& title,
                            const std::string& message, const std::string& data);
    bool WasAppOpenedFromLocalNotification() const;
    std::optional<std::string> GetDataByAppOpenedFromLocalNotification() const;
    void CancelAllShownNotifications();

    void DeleteNotification(const std::string& notificationId);
    bool HasScheduledIdByNotificationId(const std::string& notificationId) const;
    // -1 when the name is not in the map.
    int GetScheduledIdByNotification(const std::string& notificationId) const;
    void RemoveNotificationId(const std::string& notificationId);
    void LoadDictionary();
    void SaveDictionary();

    const std::optional<std::vector<NotificationIdAndScheduledId>>& NotificationIds() const { return notificationIds; }

private:
    ILocalNotificationsGateway* localNotificationsGateway = nullptr;
    Engine::IPreferences* preferences = nullptr;
    Engine::ILocalNotificationScheduler* scheduler = nullptr;
    std::optional<std::vector<NotificationIdAndScheduledId>> notificationIds;
    Engine::CompositeDisposable disposables;
    Engine::Lifetime life;
};

}  // namespace Korvane::Interactor::MobileNotifications
