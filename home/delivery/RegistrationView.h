#pragma once
#include <optional>
#include <string>

#include "frame/delivery/views/AnimatedView.h"

namespace Engine {
class Button;
class DeviceIdentifier;
class RawImage;
class Transform;
}  // namespace Engine
namespace Korvane::Delivery {
class PopupTile;
class UIButton;
class UIButtonState;
class UISelectableInputField;
class UISpinner;
class UITick;
}  // namespace Korvane::Delivery
namespace Korvane::Delivery::Settings {
class HandTypeSelector;
}
namespace Korvane::Entity {
class SpriteConfig;
}
namespace Korvane::Gateway {
class IAvatarGateway;
class ICheckConnectionGateway;
}  // namespace Korvane::Gateway
namespace Korvane::Interactor {
class IShowDialog;
class IShowToast;
class LoadDashboard;
class LoginUser;
class RegisterAccount;
}  // namespace Korvane::Interactor
namespace Korvane::Interactor::Tracking {
class IReportEvent;
}

namespace Korvane::Delivery::Views {

// Registers a device that cannot sign in with its identifier: the player picks a display name, the hand colour
// (the first press of the register button only opens the colour popup) and the marketing consent; then the
// screen signs in (again after every failure), fires the dashboard-loaded signal, uploads the avatar and leaves
// for the push-permission screen once.
class RegistrationView final : public AnimatedView {
public:
    static constexpr double RegisterDelaySeconds = 0.15;
    static constexpr double LoginDelaySeconds = 0.5;
    static constexpr double TickSeconds = 0.2;

    // Editor fields.
    UISegue* segueToPushNotifications = nullptr;
    Engine::RawImage* avatarImage = nullptr;
    UISelectableInputField* usernameInput = nullptr;
    UIButtonState* registerButton = nullptr;
    UISpinner* spinner = nullptr;
    UIButton* toggleMarketingButton = nullptr;
    Engine::Transform* toggleImage = nullptr;
    UITick* uiTickUsername = nullptr;
    Settings::HandTypeSelector* handTypeSelector = nullptr;
    PopupTile* popupTile = nullptr;
    Engine::Button* closeHandPopupButton = nullptr;

    void Inject(Engine::Resolver& resolve) override;
    struct Collaborators {
        Gateway::IAvatarGateway* avatarGateway = nullptr;
        Interactor::RegisterAccount* registerAccount = nullptr;
        Interactor::LoginUser* loginUser = nullptr;
        const Entity::SpriteConfig* spriteConfig = nullptr;
        Interactor::IShowToast* showToast = nullptr;
        Interactor::IShowDialog* showDialog = nullptr;
        Interactor::LoadDashboard* loadDashboard = nullptr;
        Gateway::ICheckConnectionGateway* checkConnection = nullptr;
        Interactor::Tracking::IReportEvent* reportEvent = nullptr;
        // None (or one that could not be stored) counts as unsupported.
        const Engine::DeviceIdentifier* deviceIdentifier = nullptr;
    };
    void Setup(const Collaborators& collaborators);

    void ViewWillAppear(UIView* sourceView) override;

    void OnUsernameEdit(const std::string& username);
    void ToggleMarketing();
    void RefreshCreateButton();
    void Register();
    void RegisterAccount();
    void DoLogin();
    void SegueToNotificationView();

    bool Marketing() const { return marketing; }
    bool ValidName() const { return validName; }
    bool DidAskForHandColor() const { return didAskForHandColor; }
    bool IsRegistered() const { return isRegistered; }
    bool IsAnimatingOut() const { return isAnimatingOut; }

    // Length in UTF-16 code units, as the name rule counts it.
    static size_t Utf16Length(const std::string& utf8);

protected:
    void Awake() override;

private:
    void OnPressRegister();
    void Unlock();
    std::optional<std::string> UsableDeviceId() const;

    Collaborators c;
    bool marketing = false;
    bool validName = false;
    bool didAskForHandColor = false;
    bool isRegistered = false;
    bool isAnimatingOut = false;
};

}  // namespace Korvane::Delivery::Views
