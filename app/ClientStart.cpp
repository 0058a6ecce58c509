#include "app/ClientStart.h"

#include <cstdlib>
#include <string>

#include "app/ClientScenes.h"
#include "engine/core/IClock.h"
#include "engine/core/MainLoop.h"
#include "engine/device/InternetReachability.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HubConnectionFactory.h"
#include "engine/prefs/SqlitePreferences.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "frame/delivery/installers/ProjectContext.h"
#include "frame/gateway/NativeAlertDesktop.h"

namespace Korvane::Scenes {

ClientStart::ClientStart(Engine::MainLoop& loop, Engine::SceneManager& scenes) : scenes(scenes) {
    if (Engine::TweenManager::CurrentOrNull() == nullptr) tweens = std::make_unique<Engine::TweenManager>(loop);
    preferences = std::make_unique<Engine::SqlitePreferences>(Engine::SqlitePreferences::DefaultPath());
    std::string extraCaFile;
    if (const char* file = std::getenv("KORVANE_CA_FILE"); file && *file) extraCaFile = file;
    http = std::make_unique<Engine::HttpClient>(loop, Engine::HttpClient::Options{extraCaFile});
    hubs = std::make_unique<Engine::HubConnectionFactory>(*http, extraCaFile, &loop);
    reachability = std::make_unique<Engine::InternetReachability>();
    alert = std::make_unique<Gateway::NativeAlertDesktop>();

    platform.BindInstance<Engine::IPreferences>(*preferences);
    platform.BindInstance<Engine::IHttpClient>(*http);
    platform.BindInstance<Engine::IHubConnectionFactory>(*hubs);
    platform.BindInstance<Engine::IClock>(loop.Clock());
    platform.BindInstance<Engine::IInternetReachability>(*reachability);
    platform.BindInstance<Gateway::NativeAlertDesktop, Gateway::INativeAlert>(*alert);
    platform.Build();
    Delivery::Installers::ProjectContext::SetPlatformContainer(&platform);
    ClientScenes::Register(scenes);
}

ClientStart::~ClientStart() {
    // The scene objects use the services below: they end first, the persistent root with its container too.
    for (Engine::Scene* scene : scenes.LoadedScenes()) {
        for (Engine::GameObject* root : std::vector<Engine::GameObject*>(scene->RootObjects())) root->Destroy();
    }
    for (Engine::GameObject* root : std::vector<Engine::GameObject*>(scenes.PersistentScene().RootObjects())) {
        root->Destroy();
    }
    scenes.LateUpdate();
    Delivery::Installers::ProjectContext::SetPlatformContainer(nullptr);
    Delivery::Installers::ProjectContext::SetRootPrefab(nullptr);
}

}  // namespace Korvane::Scenes
