#pragma once
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Container.h"
#include "engine/core/IClock.h"
#include "engine/device/DesktopNotifications.h"
#include "engine/device/IInternetReachability.h"
#include "engine/device/LocalNotificationScheduler.h"
#include "engine/device/WebAddressOpener.h"
#include "engine/net/IHubConnectionFactory.h"
#include "engine/prefs/MemoryPreferences.h"
#include "frame/delivery/installers/ProjectContext.h"
#include "frame/gateway/NativeAlertDesktop.h"
#include "tests/support/FakeHttpClient.h"
#include "tests/support/FakeHubConnection.h"
#include "tests/support/FakePushLibrary.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneRig.h"
#include "tests/support/TempFolder.h"

namespace TestSupport {

// A network that is always there, so that no connection check fails on the test machine's interfaces.
class ReachableNetwork final : public Engine::IInternetReachability {
public:
    Engine::NetworkReachability Reachability() const override {
        return Engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    }
};

// The client on the scene rig: the platform container the app-wide container stands on, holding what a run
// binds there (in-memory preferences, a recording HTTP client, the desktop alert, the virtual clock, fake hub
// connections that connect only when a test plays them, a reachable network, the desktop's notification area
// (its in-app list), the local-notification scheduler in a fresh folder, a web-address opener that only records,
// a push library double), the settings file of the source
// tree and a log capture. Tests of the app register its scenes on it.
class ClientRig : public SceneRig {
public:
    ClientRig() {
        ::setenv("KORVANE_SETTINGS", KORVANE_SOURCE_DIR "/config/settings.json", 1);
        platform.BindInstance<Engine::IPreferences>(preferences);
        platform.BindInstance<Engine::IHttpClient>(http);
        platform.BindInstance<Korvane::Gateway::NativeAlertDesktop, Korvane::Gateway::INativeAlert>(alert);
        platform.BindInstance<Engine::IClock>(loop.Clock());
        platform.BindInstance<Engine::IHubConnectionFactory>(hubs);
        platform.BindInstance<Engine::IInternetReachability>(reachability);
        platform.BindInstance<Engine::DesktopNotifications, Engine::IDesktopNotifications>(notifications);
        scheduler = std::make_unique<Engine::LocalNotificationScheduler>(
            folder.Path() / Engine::LocalNotificationScheduler::FileName, loop.Clock(), notifications, &loop.Loop());
        platform.BindInstance<Engine::LocalNotificationScheduler, Engine::ILocalNotificationScheduler>(*scheduler);
        platform.BindInstance<Engine::WebAddressOpener, Engine::IWebAddressOpener>(opener);
        platform.BindInstance<FakePushLibrary, Korvane::Gateway::IPushLibrary>(push);
        platform.Build();
        Korvane::Delivery::Installers::ProjectContext::SetPlatformContainer(&platform);
    }
    // Every object goes while the services it uses still live; then the app-wide container's hooks are cleared.
    ~ClientRig() {
        for (Engine::Scene* scene : scenes.LoadedScenes()) DestroyRoots(scene->RootObjects());
        DestroyRoots(scenes.PersistentScene().RootObjects());
        scenes.LateUpdate();
        Korvane::Delivery::Installers::ProjectContext::SetPlatformContainer(nullptr);
        Korvane::Delivery::Installers::ProjectContext::SetRootPrefab(nullptr);
    }

    // What the soft reboot does to the scenes: every object goes, then the boot scene loads alone.
    void SoftReboot(std::string_view bootScene) {
        for (Engine::GameObject* object : scenes.AllActiveObjects()) Engine::GameObject::Destroy(object);
        scenes.LoadScene(bootScene);
        loop.Frames(2);
    }

    Engine::Container& App() { return Korvane::Delivery::Installers::ProjectContext::Current()->GetContainer(); }

    LogCapture logs;
    Engine::MemoryPreferences preferences;
    FakeHttpClient http;
    Korvane::Gateway::NativeAlertDesktop alert;
    FakeHubConnectionFactory hubs;
    ReachableNetwork reachability;
    TempFolder folder;
    Engine::DesktopNotifications notifications;
    std::unique_ptr<Engine::LocalNotificationScheduler> scheduler;
    std::vector<std::string> opened;
    Engine::WebAddressOpener opener{[this](const std::vector<std::string>& argv) {
        opened.push_back(argv.back());
        return true;
    }};
    FakePushLibrary push;
    Engine::Container platform{"Platform"};

private:
    static void DestroyRoots(const std::vector<Engine::GameObject*>& roots) {
        for (Engine::GameObject* root : std::vector<Engine::GameObject*>(roots)) root->Destroy();
    }
};

}  // namespace TestSupport
