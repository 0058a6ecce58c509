#pragma once
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/core/Container.h"
#include "engine/core/IClock.h"
#include "engine/device/IInternetReachability.h"
#include "engine/net/IHubConnectionFactory.h"
#include "engine/prefs/MemoryPreferences.h"
#include "frame/delivery/installers/ProjectContext.h"
#include "frame/gateway/NativeAlertDesktop.h"
#include "tests/support/FakeHttpClient.h"
#include "tests/support/FakeHubConnection.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneRig.h"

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
// connections that connect only when a test plays them, a reachable network), the settings file of the source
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
    Engine::Container platform{"Platform"};

private:
    static void DestroyRoots(const std::vector<Engine::GameObject*>& roots) {
        for (Engine::GameObject* root : std::vector<Engine::GameObject*>(roots)) root->Destroy();
    }
};

}  // namespace TestSupport
