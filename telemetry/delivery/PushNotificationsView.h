#pragma once
#include <utility>
#include "home/delivery/IPushPermissionScreen.h"
#include "frame/delivery/views/AnimatedView.h"

namespace Engine {
class Button;
class IPreferences;
}  // namespace Engine
namespace Korvane::Gateway {
class IPushNotificationsGateway;
}
namespace Korvane::Interactor::Communication {
class SetPushNotifications;
}
namespace Korvane::Interactor::Tracking {
class IReportEvent;
}

namespace Korvane::Delivery::Views {

// The permission screen of the onboarding flow: asks the player to turn push notifications on before the
// device's own prompt, and always leaves for the dashboard. Offered again five automatic sign-ins after "Not
// now", never again once the player was asked.
class PushNotificationsView final : public AnimatedView, public IPushPermissionScreen {
public:
    static constexpr const char* LoginCountKey = "loginCount";
    static constexpr int LoginsBeforeAskingAgain = 4;

    // Editor fields.
    UISegue* segueToDashboardView = nullptr;
    Engine::Button* notNowButton = nullptr;
    Engine::Button* acceptButton = nullptr;

    void Inject(Engine::Resolver& resolve) override;

    // Not asked yet and no automatic sign-ins left to pass.
    bool ShouldShowView() const;
    bool ShouldShowView() override { return std::as_const(*this).ShouldShowView(); }
    // A count other than 0 is stored as it is; 0 lowers the stored count by one (absent counts as 0).
    void CountdownLogins(int count) override;
    void CountdownAndProceed();
    // The buttons.
    void Accept();
    void NotNow();

protected:
    void Awake() override;

private:
    void Proceed();

    Interactor::Communication::SetPushNotifications* setPushNotifications = nullptr;
    Gateway::IPushNotificationsGateway* pushNotificationsGateway = nullptr;
    Interactor::Tracking::IReportEvent* reportEvent = nullptr;
    Engine::IPreferences* preferences = nullptr;
    bool isAnimatingOut = false;
};

}  // namespace Korvane::Delivery::Views
