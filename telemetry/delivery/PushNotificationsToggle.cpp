/*
 * Turns a tap on the push switch into a subscribe or unsubscribe request. Inject hands the
 * dependencies to Setup, which must run before Toggle or Refresh, as both use the gateway pointers
 * unchecked. The gateway's state, not the switch's position, decides which way a tap goes.
 */
#include "telemetry/delivery/PushNotificationsToggle.h"

#include "engine/core/Resolver.h"
#include "engine/ui/Button.h"
#include "frame/delivery/buttons/UITweenedToggle.h"
#include "server/gateway/ICheckConnectionGateway.h"
#include "telemetry/gateway/IPushNotificationsGateway.h"
#include "telemetry/interactor/SetPushNotifications.h"

namespace Korvane::Delivery::Settings {

void PushNotificationsToggle::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Interactor::Communication::SetPushNotifications>(),
          resolve.Get<Gateway::ICheckConnectionGateway>(), resolve.Get<Gateway::IPushNotificationsGateway>());
}

void PushNotificationsToggle::Setup(Interactor::Communication::SetPushNotifications& setPush,
                                    Gateway::ICheckConnectionGateway& connection,
                                    Gateway::IPushNotificationsGateway& gateway) {
    // Earlier subscriptions are released first, so a repeated Setup does not leave two handlers
    // calling Toggle for one tap.
    subscriptions.Dispose();
    setPushNotifications = &setPush;
    checkConnection = &connection;
    pushNotificationsGateway = &gateway;
    if (pushNotificationsButton) {
        subscriptions.Add(pushNotificationsButton->OnClick().Subscribe([this] { Toggle(); }));
    }
}

void PushNotificationsToggle::Toggle() {
    if (!checkConnection->IsInternetConnectionAllowedIfNotShowPopUp(nullptr)) return;
    if (pushNotificationsGateway->PushNotificationsOn()) {
        if (pushNotificationsToggle) pushNotificationsToggle->SetToggle(false);
        setPushNotifications->Unsubscribe();
        return;
    }
    if (pushNotificationsToggle) pushNotificationsToggle->SetToggle(true);
    // The switch already shows on while the request runs; an answer of false turns it back off.
    // Guard ties the callback to the component's life, because it uses this.
    setPushNotifications->Subscribe(Life().Guard([this](bool subscribed) {
        if (pushNotificationsToggle) pushNotificationsToggle->SetToggle(subscribed);
    }));
}

void PushNotificationsToggle::Refresh() {
    if (pushNotificationsToggle) pushNotificationsToggle->SetToggle(pushNotificationsGateway->PushNotificationsOn());
}

}  // namespace Korvane::Delivery::Settings
