#pragma once
#include <vector>

#include "app/installers/BindingRow.h"
#include "frame/delivery/installers/Installer.h"

namespace Korvane::Delivery::Installers {

// Binds the local-notification gateway in the app-wide container, where the use case that schedules
// notifications receives it. A component of the persistent root.
class NotificationsInstaller final : public MonoInstaller {
public:
    void InstallBindings(Engine::Container& container) override { BindRows(container, Rows()); }
    static std::vector<BindingRow> Rows() {
        return {
            Pending("NotificationsAndroid"),  // ILocalNotificationsGateway; eager, with an initialise step
        };
    }
};

}  // namespace Korvane::Delivery::Installers
