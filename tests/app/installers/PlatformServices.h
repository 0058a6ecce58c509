#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Container.h"
#include "engine/core/IClock.h"
#include "engine/core/MainLoop.h"
#include "engine/device/DesktopNotifications.h"
#include "engine/device/IInternetReachability.h"
#include "engine/device/LocalNotificationScheduler.h"
#include "engine/device/WebAddressOpener.h"
#include "engine/net/IHubConnectionFactory.h"
#include "frame/gateway/NativeAlertDesktop.h"
#include "tests/support/FakeHubConnection.h"
#include "tests/support/FakePushLibrary.h"
#include "tests/support/TempFolder.h"

namespace InstallerTests {

// A network that is always there, so that no connection check fails on the test machine's interfaces.
class ReachableNetwork final : public Engine::IInternetReachability {
public:
    Engine::NetworkReachability Reachability() const override {
        return Engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    }
};

// The platform services the app-wide wiring resolves besides preferences and HTTP: the clock, the hub
// connections (fakes that connect only when a test plays them), the network's reachability, the desktop's
// notification area (its in-app list), the local-notification scheduler (in a fresh folder), a web-address
// opener that only records, a push library double, and the desktop alert (unless the test binds its own). Keep it alive longer than
// every container it was bound in.
class PlatformServices {
public:
    void BindTo(Engine::Container& platform, Engine::IClock& clock, bool withAlert = true) {
        platform.BindInstance<Engine::IClock>(clock);
        platform.BindInstance<Engine::IHubConnectionFactory>(hubs);
        platform.BindInstance<Engine::IInternetReachability>(reachability);
        platform.BindInstance<Engine::DesktopNotifications, Engine::IDesktopNotifications>(notifications);
        scheduler = std::make_unique<Engine::LocalNotificationScheduler>(
            folder.Path() / Engine::LocalNotificationScheduler::FileName, clock, notifications,
            Engine::MainLoop::CurrentOrNull());
        platform.BindInstance<Engine::LocalNotificationScheduler, Engine::ILocalNotificationScheduler>(*scheduler);
        platform.BindInstance<Engine::WebAddressOpener, Engine::IWebAddressOpener>(opener);
        platform.BindInstance<TestSupport::FakePushLibrary, Korvane::Gateway::IPushLibrary>(push);
        if (withAlert) platform.BindInstance<Korvane::Gateway::NativeAlertDesktop, Korvane::Gateway::INativeAlert>(alert);
    }

    TestSupport::FakeHubConnectionFactory hubs;
    ReachableNetwork reachability;
    TestSupport::TempFolder folder;
    Engine::DesktopNotifications notifications;
    std::unique_ptr<Engine::LocalNotificationScheduler> scheduler;
    std::vector<std::string> opened;
    Engine::WebAddressOpener opener{[this](const std::vector<std::string>& argv) {
        opened.push_back(argv.back());
        return true;
    }};
    Korvane::Gateway::NativeAlertDesktop alert;
    TestSupport::FakePushLibrary push;
};

}  // namespace InstallerTests
