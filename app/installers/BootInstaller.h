#pragma once
#include <vector>

#include "app/installers/BindingRow.h"
#include "frame/delivery/installers/Installer.h"
#include "telemetry/interactor/StartAnalyticsTracking.h"

namespace Korvane::Delivery::Installers {

// The "Boot" scene's wiring: its single runs at every load of "Boot" (the first, and after every soft reboot
// or finished contest), so the start-up analytics are sent each time.
class BootInstaller final : public MonoInstaller {
public:
    void InstallBindings(Engine::Container& container) override { BindRows(container, Rows()); }
    static std::vector<BindingRow> Rows() {
        return {
            Single<Interactor::Communication::StartAnalyticsTracking>(),
        };
    }
};

}  // namespace Korvane::Delivery::Installers
