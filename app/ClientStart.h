#pragma once
#include <memory>

#include "engine/core/Container.h"

namespace Engine {
class DesktopNotifications;
class DeviceIdentifier;
class HttpClient;
class LocalNotificationScheduler;
class WebAddressOpener;
class HubConnectionFactory;
class IPreferences;
class InternetReachability;
class IScreenCapture;
class MainLoop;
class PictureDecoder;
class SceneManager;
class TweenManager;
}  // namespace Engine
namespace Korvane::Gateway {
class NativeAlertDesktop;
class PushLibraryRuntime;
class UserReportClient;
}

namespace Korvane::Scenes {

// Everything the app needs around its scenes for one run: the platform's services that outlive every soft
// reboot (stored preferences, HTTP client, hub connections, clock, network reachability, the native alert, the
// notification area, the local-notification scheduler, the web-address opener and the push library on its own
// top-level object, which soft reboots keep),
// bound in the container that is the parent of the app-wide one; the tweening engine; the registered scenes.
// Create it after the window and before loading "Boot"; it tears the scene objects down before its services go.
// KORVANE_CA_FILE names a PEM file that HTTPS and the hubs trust in addition to the system's store (a test
// server's own CA); verification stays on either way. The user-report library captures `screen` (the
// window) for testers' reports; without one its reports carry no screenshots.
class ClientStart {
public:
    ClientStart(Engine::MainLoop& loop, Engine::SceneManager& scenes, Engine::IScreenCapture* screen = nullptr);
    ~ClientStart();
    ClientStart(const ClientStart&) = delete;
    ClientStart& operator=(const ClientStart&) = delete;

    Engine::Container& Platform() { return platform; }

private:
    Engine::SceneManager& scenes;
    std::unique_ptr<Engine::TweenManager> tweens;
    std::unique_ptr<Engine::IPreferences> preferences;
    std::unique_ptr<Engine::HttpClient> http;
    std::unique_ptr<Engine::PictureDecoder> pictures;
    std::unique_ptr<Engine::HubConnectionFactory> hubs;
    std::unique_ptr<Engine::InternetReachability> reachability;
    std::unique_ptr<Gateway::NativeAlertDesktop> alert;
    std::unique_ptr<Engine::DesktopNotifications> notifications;
    std::unique_ptr<Engine::LocalNotificationScheduler> localNotifications;
    std::unique_ptr<Engine::WebAddressOpener> webAddressOpener;
    std::unique_ptr<Engine::DeviceIdentifier> deviceIdentifier;
    std::unique_ptr<Gateway::UserReportClient> userReports;
    Engine::Container platform{"Platform"};
};

}  // namespace Korvane::Scenes
