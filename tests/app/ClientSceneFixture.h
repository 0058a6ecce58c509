#pragma once
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/ClientScenes.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Container.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Screen.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"
#include "frame/delivery/installers/ProjectContext.h"
#include "frame/gateway/NativeAlertDesktop.h"
#include "tests/app/installers/PlatformServices.h"
#include "tests/support/FakeHttpClient.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestLoop.h"

namespace SceneTests {

// The client's scenes on the virtual clock, with in-memory preferences, a recording HTTP client and the
// desktop alert, the virtual clock, fake hub connections and a reachable network as the platform's services,
// and the settings file of the source tree.
class ClientScene {
public:
    ClientScene() {
        ::setenv("KORVANE_SETTINGS", KORVANE_SOURCE_DIR "/config/settings.json", 1);
        Engine::Screen::Reset();
        platform.BindInstance<Engine::IPreferences>(preferences);
        platform.BindInstance<Engine::IHttpClient>(http);
        platform.BindInstance<Korvane::Gateway::NativeAlertDesktop, Korvane::Gateway::INativeAlert>(alert);
        services.BindTo(platform, loop.Clock());
        platform.Build();
        Korvane::Delivery::Installers::ProjectContext::SetPlatformContainer(&platform);
        Korvane::Scenes::ClientScenes::Register(scenes);
    }
    ~ClientScene() {
        for (Engine::Scene* scene : scenes.LoadedScenes()) DestroyRoots(scene->RootObjects());
        DestroyRoots(scenes.PersistentScene().RootObjects());
        scenes.LateUpdate();
        Korvane::Delivery::Installers::ProjectContext::SetPlatformContainer(nullptr);
        Korvane::Delivery::Installers::ProjectContext::SetRootPrefab(nullptr);
    }

    // What the soft reboot does to the scenes: every object goes, then "Boot" loads alone.
    void SoftReboot() {
        for (Engine::GameObject* object : scenes.AllActiveObjects()) Engine::GameObject::Destroy(object);
        scenes.LoadScene(Korvane::Scenes::ClientScenes::Boot);
        loop.Frames(2);
    }

    Engine::Container& App() { return Korvane::Delivery::Installers::ProjectContext::Current()->GetContainer(); }

    TestSupport::LogCapture logs;
    TestSupport::TestLoop loop;
    Engine::SceneManager scenes{loop.Loop()};
    Engine::TweenManager tweens{loop.Loop()};
    Engine::EventSystem events;
    Engine::AudioMixer mixer{std::make_unique<Engine::NullAudioBackend>(), &loop.Loop()};
    Engine::MemoryPreferences preferences;
    TestSupport::FakeHttpClient http;
    Korvane::Gateway::NativeAlertDesktop alert;
    InstallerTests::PlatformServices services;
    Engine::Container platform{"Platform"};

private:
    static void DestroyRoots(const std::vector<Engine::GameObject*>& roots) {
        for (Engine::GameObject* root : std::vector<Engine::GameObject*>(roots)) root->Destroy();
    }
};

}  // namespace SceneTests
