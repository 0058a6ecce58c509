/*
 * Starts and ends one run of the app's platform services. The constructor creates each service
 * after the ones it depends on, binds them in the platform container, builds it, publishes it
 * through ProjectContext and registers the scenes last. BuildRoot later reads the published
 * container to reach the stored preferences. The destructor takes down the scene objects first,
 * then clears the published pointers. After that the members go in reverse order of declaration,
 * so the container ends before the services bound in it, and a service ends before those it was
 * built from.
 */
#include "app/ClientStart.h"

#include <cstdlib>
#include <string>

#include "app/ClientScenes.h"
#include "engine/core/DataFolder.h"
#include "engine/core/IClock.h"
#include "engine/device/DeviceIdentifier.h"
#include "engine/core/MainLoop.h"
#include "engine/device/DesktopNotifications.h"
#include "engine/device/InternetReachability.h"
#include "engine/device/LocalNotificationScheduler.h"
#include "engine/device/WebAddressOpener.h"
#include "engine/media/PictureDecoder.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HubConnectionFactory.h"
#include "engine/prefs/SqlitePreferences.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "frame/delivery/installers/ProjectContext.h"
#include "frame/gateway/NativeAlertDesktop.h"
#include "telemetry/gateway/PushLibraryRuntime.h"
#include "telemetry/gateway/UserReportClient.h"

namespace Korvane::Scenes {

ClientStart::ClientStart(Engine::MainLoop& loop, Engine::SceneManager& scenes, Engine::IScreenCapture* screen)
    : scenes(scenes) {
    // If a tween manager is already current, `tweens` stays null and this object neither replaces
    // nor destroys the existing one.
    if (Engine::TweenManager::CurrentOrNull() == nullptr) tweens = std::make_unique<Engine::TweenManager>(loop);
    preferences = std::make_unique<Engine::SqlitePreferences>(Engine::SqlitePreferences::DefaultPath());
    std::string extraCaFile;
    // A variable that is set but empty counts as not set.
    if (const char* file = std::getenv("KORVANE_CA_FILE"); file && *file) extraCaFile = file;
    http = std::make_unique<Engine::HttpClient>(loop, Engine::HttpClient::Options{extraCaFile});
    hubs = std::make_unique<Engine::HubConnectionFactory>(*http, extraCaFile, &loop);
    pictures = std::make_unique<Engine::PictureDecoder>(loop);
    reachability = std::make_unique<Engine::InternetReachability>();
    alert = std::make_unique<Gateway::NativeAlertDesktop>();
    notifications = std::make_unique<Engine::DesktopNotifications>(Engine::DesktopNotifications::Options{}, &loop);
    localNotifications = std::make_unique<Engine::LocalNotificationScheduler>(
        Engine::DataFolder::Path() / Engine::LocalNotificationScheduler::FileName, loop.Clock(), *notifications, &loop);
    webAddressOpener = std::make_unique<Engine::WebAddressOpener>();
    deviceIdentifier = std::make_unique<Engine::DeviceIdentifier>(Engine::DataFolder::Path());
    userReports = std::make_unique<Gateway::UserReportClient>(*http, loop.Clock(), screen, reachability.get());

    platform.BindInstance<Engine::IPreferences>(*preferences);
    platform.BindInstance<Engine::IHttpClient>(*http);
    platform.BindInstance<Engine::PictureDecoder>(*pictures);
    platform.BindInstance<Engine::IHubConnectionFactory>(*hubs);
    platform.BindInstance<Engine::IClock>(loop.Clock());
    platform.BindInstance<Engine::IInternetReachability>(*reachability);
    platform.BindInstance<Gateway::NativeAlertDesktop, Gateway::INativeAlert>(*alert);
    platform.BindInstance<Engine::DesktopNotifications, Engine::IDesktopNotifications>(*notifications);
    platform.BindInstance<Engine::LocalNotificationScheduler, Engine::ILocalNotificationScheduler>(*localNotifications);
    platform.BindInstance<Engine::WebAddressOpener, Engine::IWebAddressOpener>(*webAddressOpener);
    Gateway::PushLibraryRuntime::Services push;
    // The push runtime receives raw pointers to four services owned here, so it must not use them
    // once these members are gone.
    push.http = http.get();
    push.alert = alert.get();
    push.desktop = notifications.get();
    push.opener = webAddressOpener.get();
    push.folder = Engine::DataFolder::Path();
    platform.BindInstance<Gateway::PushLibraryRuntime, Gateway::IPushLibrary>(
        Gateway::PushLibraryRuntime::Ensure(scenes, push));
    platform.BindInstance<Engine::DeviceIdentifier>(*deviceIdentifier);
    platform.BindInstance<Gateway::UserReportClient, Interactor::Tracking::IUserReportClient,
                          Interactor::Tracking::IUserReportEventLog>(*userReports);
    platform.Build();
    // Published only after Build, so nobody reaches a half-bound container through ProjectContext.
    // It is the address of a member, which is why the destructor has to withdraw it.
    Delivery::Installers::ProjectContext::SetPlatformContainer(&platform);
    ClientScenes::Register(scenes);
}

ClientStart::~ClientStart() {
    // The scene objects use the services below: they end first, the persistent root with its container too.
    for (Engine::Scene* scene : scenes.LoadedScenes()) {
        // The loop walks a copy of the root list, so changes to the scene's own list while objects
        // are destroyed cannot invalidate it.
        for (Engine::GameObject* root : std::vector<Engine::GameObject*>(scene->RootObjects())) root->Destroy();
    }
    for (Engine::GameObject* root : std::vector<Engine::GameObject*>(scenes.PersistentScene().RootObjects())) {
        root->Destroy();
    }
    // This update runs after the Destroy calls but while the services and the published container
    // still exist.
    scenes.LateUpdate();
    Delivery::Installers::ProjectContext::SetPlatformContainer(nullptr);
    Delivery::Installers::ProjectContext::SetRootPrefab(nullptr);
}

}  // namespace Korvane::Scenes
