/*
 * Declares a gateway whose notification calls end in the log, while its permission flag lives in
 * the preferences. Initialize does nothing here, so the preparation needed is Inject or Setup.
 */
#pragma once
#include "engine/core/Resolver.h"
#include "telemetry/interactor/ILocalNotificationsGateway.h"

namespace Engine {
class IClock;
class IPreferences;
}  // namespace Engine

namespace Korvane::Gateway::MobileNotifications {

// Local notifications that are only written to the log, for running without a device scheduler; bound nowhere.
class NotificationsEditor final : public Interactor::ILocalNotificationsGateway {
public:
    // Differs from NotificationsAndroid::PrefAskedKey, so the two classes answer
    // DidEverAskForNotificationPermission independently of each other.
    static constexpr const char* AskedKey = "AskedForNotificationPermission";

    void Inject(Engine::Resolver& resolve);
    void Setup(Engine::IPreferences& preferences, const Engine::IClock& clock);

    void RegisterForLocalNotifications(std::function<void(bool)> onResult) override {
        // The callback runs before this returns, so the caller's state has to be ready for it
        // beforehand; an empty callback is skipped.
        if (onResult) onResult(true);
    }
    int ScheduleNotification(int secondsFromNow, const std::string& title, const std::string& message,
                             const std::string& data) override;
    void CancelNotification(int id) override;
    void CancelAllNotifications() override;
    void Initialize() override {}
    bool DidEverAskForNotificationPermission() override;
    void IsNotificationPermissionGranted(std::function<void(bool)> onResult) override {
        if (onResult) onResult(true);
    }
    void SetIsTemporaryPermissionEnabled(bool value) override;
    bool IsTemporaryPermissionEnabled() override;
    void CancelAllShownNotifications() override;

private:
    // Both pointers are borrowed, and what they point to has to outlive this object.
    Engine::IPreferences* preferences = nullptr;
    const Engine::IClock* clock = nullptr;
};

}  // namespace Korvane::Gateway::MobileNotifications
