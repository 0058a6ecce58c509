#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frame/delivery/views/UIView.h"

namespace Engine {
class Button;
class CanvasGroup;
class DeviceIdentifier;
class Text;
class Transform;
}  // namespace Engine
namespace Korvane::Delivery {
class UIButton;
class UISpinner;
}  // namespace Korvane::Delivery
namespace Korvane::Gateway {
class IAccountGateway;
class IAvatarGateway;
class ICheckConnectionGateway;
}  // namespace Korvane::Gateway
namespace Korvane::Interactor {
class GetServerConfig;
class IRecoverLobbyOrGameState;
class IShowDialog;
class IShowToast;
class LoadDashboard;
class LoginUser;
class ServerConfig;
}  // namespace Korvane::Interactor

namespace Korvane::Delivery::Views {
class IPushPermissionScreen;
class IShowBackgroundHands;
class NoticeView;
class UISegue;

// The splash, through which every sign-in runs: the server configuration first (retried without limit), a
// notice in maintenance or for a client that is too old, then the automatic sign-in with the stored refresh
// token or the sign-in with the device identifier; a device that is not registered waits for the play button,
// which leads to registration. A signed-in player moves on once, to the push-permission screen when it is due,
// else to the dashboard, right after the dashboard-loaded signal.
class SplashView final : public UIView {
public:
    static constexpr double RetryWaitSeconds = 0.6;
    static constexpr double RegistrationSegueSeconds = 1.0;
    static constexpr float LogoOutY = 2500;
    static constexpr float LogoInY = 490;
    static constexpr const char* UnsupportedDeviceId = "n/a";

    // Editor fields.
    UISpinner* spinner = nullptr;
    UISegue* segueToDash = nullptr;
    UISegue* segueToNotification = nullptr;
    UISegue* segueToNoticeView = nullptr;
    UISegue* segueToRegistrationView = nullptr;
    NoticeView* noticeView = nullptr;
    Engine::Button* playButton = nullptr;
    Engine::Text* debugText = nullptr;
    // The push-permission screen; without one it is never due and no sign-in is counted down.
    IPushPermissionScreen* pushNotificationsView = nullptr;
    Engine::Transform* Logo = nullptr;
    std::vector<Engine::CanvasGroup*> objectsToFade;
    Engine::Button* getStartedButton = nullptr;

    void Inject(Engine::Resolver& resolve) override;
    struct Collaborators {
        Interactor::LoginUser* loginUser = nullptr;
        Gateway::IAvatarGateway* avatarGateway = nullptr;
        IShowBackgroundHands* showBackgroundHands = nullptr;
        Interactor::IShowToast* showToast = nullptr;
        Gateway::ICheckConnectionGateway* checkConnection = nullptr;
        Interactor::LoadDashboard* loadDashboard = nullptr;
        Interactor::GetServerConfig* getServerConfig = nullptr;
        Gateway::IAccountGateway* accountGateway = nullptr;
        Interactor::IShowDialog* showDialog = nullptr;
        // The device's identifier; none (or one that could not be stored) counts as unsupported.
        const Engine::DeviceIdentifier* deviceIdentifier = nullptr;
        // A sign-in that resumes a contest loads the contest scene itself; none never does.
        const Interactor::IRecoverLobbyOrGameState* recovery = nullptr;
    };
    void Setup(const Collaborators& collaborators);

    void ViewWillAppear(UIView* sourceView) override;

    void InitialSetup();
    void DownloadServerConfig();
    void WaitAndRetryDownloadServerConfig();
    void ProcessServerConfig(const Interactor::ServerConfig& config);
    void TryAutoLogin();
    void OnAutoLoginSuccess();
    void OnAutoLoginFailed(const std::optional<std::string>& error);
    void TryToRegenerateLogin();
    void ShowNextViewAfterAutoLogin();
    void RegisterDeviceId();
    void AnimateLayoutOut();
    void LayoutInAnimation();
    void LayoutOutAnimation();
    void DelayedSegue(UISegue* segue, double time);
    void GoToDashboard();
    bool IsDeviceIdRegistered() const { return false; }

    bool InitialSetupDone() const { return initialSetup; }
    bool MaintenanceOn() const { return maintenanceOn; }
    bool IsAnimatingOut() const { return isAnimatingOut; }
    // The app's version text, as the build reports it.
    static std::string AppVersion();
    // The identifier an account may be bound to: UnsupportedDeviceId for none or one that could not be stored
    // (it would last this run only, and the account with it).
    static std::string UsableDeviceId(const Engine::DeviceIdentifier* identifier);

protected:
    void Awake() override;

private:
    std::string DeviceId() const;
    // A wait in real time, so that it also runs at time scale 0; it ends with the splash.
    void AfterRealTime(double seconds, std::function<void()> action);

    Collaborators c;
    bool initialSetup = false;
    bool maintenanceOn = false;
    bool isAnimatingOut = false;
};

}  // namespace Korvane::Delivery::Views
