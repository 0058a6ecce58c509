/*
 * Carries push subscription requests to the gateway and reports the changes that took effect as
 * telemetry events. Setup must supply the three collaborators before Initialize, which starts the
 * gateway and then listens for sign-ins. Subscribe and Unsubscribe pass guarded callbacks tied to
 * the same lifetime that Dispose ends.
 */
#include "telemetry/interactor/SetPushNotifications.h"

#include "server/interactor/LoginUser.h"
#include "telemetry/gateway/IPushNotificationsGateway.h"
#include "telemetry/interactor/ExceptionReporter.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Interactor::Communication {

using Entity::Telemetry::TelemetryEventType;

void SetPushNotifications::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Gateway::IPushNotificationsGateway>(), resolve.Get<LoginUser>(),
          resolve.Get<Tracking::IReportEvent>());
}

void SetPushNotifications::Setup(Gateway::IPushNotificationsGateway& gateway, LoginUser& login,
                                 Tracking::IReportEvent& events) {
    pushNotificationsGateway = &gateway;
    loginUser = &login;
    reportEvent = &events;
}

void SetPushNotifications::Initialize() {
    // The gateway is initialized before the sign-in listener exists, so a renewal cannot reach it
    // earlier.
    pushNotificationsGateway->Init();
    loginUser->OnLoggedIn()
        .Subscribe(life.Guard([this](uint32_t) {
            // The switch is read at each sign-in, so a change made since the last one counts.
            if (!pushNotificationsGateway->PushNotificationsOn()) return;
            try {
                // The renewal's answer is dropped: no event is reported, because the player did
                // not touch the switch.
                pushNotificationsGateway->SubscribeToPushNotifications([](bool) {});
            } catch (const std::exception& error) {
                // Caught here so that a failed renewal does not travel back into the sign-in
                // signal.
                ExceptionReporter::LogException(error);
            }
        }))
        .AddTo(disposables);
}

void SetPushNotifications::Dispose() {
    disposables.Dispose();
    life.End();
}

void SetPushNotifications::Subscribe(std::function<void(bool)> onResult) {
    try {
        pushNotificationsGateway->SubscribeToPushNotifications(life.Guard([this, onResult](bool subscribed) {
            // Only a confirmed subscription is reported, yet the caller hears either answer.
            if (subscribed) reportEvent->Report("SU-NotificationsOn", TelemetryEventType::Ui);
            if (onResult) onResult(subscribed);
        }));
    } catch (const std::exception& error) {
        ExceptionReporter::LogException(error);
        // The gateway threw instead of answering, so the caller gets false here and is not left
        // waiting.
        if (onResult) onResult(false);
    }
}

void SetPushNotifications::Unsubscribe() {
    pushNotificationsGateway->UnsubscribeFromPushNotifications(life.Guard([this](bool subscribed) {
        // The flag tells whether the device is still subscribed, so false means that switching off
        // worked.
        if (!subscribed) reportEvent->Report("SU-NotificationsOff", TelemetryEventType::Ui);
    }));
}

}  // namespace Korvane::Interactor::Communication
