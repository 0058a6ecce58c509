#pragma once
#include <vector>

#include "app/installers/BindingRow.h"
#include "frame/delivery/installers/Installer.h"
#include "telemetry/gateway/NotificationsAndroid.h"

namespace Korvane::Delivery::Installers {

// Binds the local-notification gateway in the app-wide container, where the use case that schedules
// notifications receives it. A component of the persistent root.
class NotificationsInstaller final : public MonoInstaller {
public:
    void InstallBindings(Engine::Container& container) override { BindRows(container, Rows()); }
    static std::vector<BindingRow> Rows() {
        return {
            Single<Gateway::MobileNotifications::NotificationsAndroid, Interactor::ILocalNotificationsGateway>(),
        };
    }
};

}  // namespace Korvane::Delivery::Installers
