#pragma once
#include "engine/core/CompositeDisposable.h"
#include "engine/scene/Component.h"
#include "home/interactor/IRefreshable.h"

namespace Engine {
class Button;
}
namespace Korvane::Gateway {
class ICheckConnectionGateway;
class IPushNotificationsGateway;
}  // namespace Korvane::Gateway
namespace Korvane::Interactor::Communication {
class SetPushNotifications;
}
namespace Korvane::Delivery {
class UITweenedToggle;
}

namespace Korvane::Delivery::Settings {

// The push switch of the settings page: a tap subscribes or unsubscribes, and the subscription's answer sets
// the switch; a refresh shows whether push is on (permission granted and subscribed).
class PushNotificationsToggle final : public Engine::Component, public Interactor::IRefreshable {
public:
    // Editor fields.
    Delivery::UITweenedToggle* pushNotificationsToggle = nullptr;
    Engine::Button* pushNotificationsButton = nullptr;

    void Inject(Engine::Resolver& resolve) override;
    void Setup(Interactor::Communication::SetPushNotifications& setPush, Gateway::ICheckConnectionGateway& connection,
               Gateway::IPushNotificationsGateway& gateway);
    void Toggle();
    void Refresh() override;

private:
    Interactor::Communication::SetPushNotifications* setPushNotifications = nullptr;
    Gateway::ICheckConnectionGateway* checkConnection = nullptr;
    Gateway::IPushNotificationsGateway* pushNotificationsGateway = nullptr;
    Engine::CompositeDisposable subscriptions;
};

}  // namespace Korvane::Delivery::Settings
