/*
 * Offers push notifications and keeps a stored login count that delays the next offer. Inject
 * supplies the gateway and preferences that ShouldShowView reads without checks. Both answers
 * restart the count and end in Proceed, which starts the exit only once.
 */
#include "telemetry/delivery/PushNotificationsView.h"

#include "frame/entity/GameFlags.h"
#include "engine/core/Log.h"
#include "engine/core/Resolver.h"
#include "engine/prefs/IPreferences.h"
#include "engine/ui/Button.h"
#include "telemetry/gateway/IPushNotificationsGateway.h"
#include "telemetry/interactor/IReportEvent.h"
#include "telemetry/interactor/SetPushNotifications.h"

namespace Korvane::Delivery::Views {

void PushNotificationsView::Inject(Engine::Resolver& resolve) {
    AnimatedView::Inject(resolve);
    setPushNotifications = &resolve.Get<Interactor::Communication::SetPushNotifications>();
    pushNotificationsGateway = &resolve.Get<Gateway::IPushNotificationsGateway>();
    reportEvent = &resolve.Get<Interactor::Tracking::IReportEvent>();
    preferences = &resolve.Get<Engine::IPreferences>();
}

void PushNotificationsView::Awake() {
    AnimatedView::Awake();
    if (acceptButton != nullptr) {
        acceptButton->OnClick().Subscribe(Life().Guard([this](const Engine::Unit&) { Accept(); }));
    }
    if (notNowButton != nullptr) {
        notNowButton->OnClick().Subscribe(Life().Guard([this](const Engine::Unit&) { NotNow(); }));
    }
}

bool PushNotificationsView::ShouldShowView() const {
    return !pushNotificationsGateway->UserEverAskedForPermission() && preferences->GetInt(LoginCountKey, 0) <= 0;
}

void PushNotificationsView::CountdownLogins(int count) {
    // A call with 4 stores 4; four later calls with 0 store 3, 2, 1 and 0, and at 0 ShouldShowView
    // no longer holds the screen back. With nothing stored, a call with 0 stores -1, which also
    // passes.
    const int64_t value = count != 0 ? count : preferences->GetInt(LoginCountKey, 0) - 1;
    preferences->SetInt(LoginCountKey, value);
    preferences->Save();
}

void PushNotificationsView::CountdownAndProceed() {
    CountdownLogins(LoginsBeforeAskingAgain);
    Proceed();
}

void PushNotificationsView::Accept() {
    Engine::Log::Info("Ask for notifications");
    // The screen waits for the answer but leaves the same way whether it is true or false.
    setPushNotifications->Subscribe(Life().Guard([this](bool) {
        CountdownLogins(LoginsBeforeAskingAgain);
        Proceed();
    }));
}

void PushNotificationsView::NotNow() {
    // Disabled at once so that further taps during the exit animation do not report the refusal
    // again.
    if (notNowButton != nullptr) notNowButton->SetInteractable(false);
    // The refusal is reported only for a registered player; the countdown and the exit happen
    // either way.
    if (Entity::GameFlags::Registered) {
        reportEvent->Report("SU-NotificationsOff", Entity::Telemetry::TelemetryEventType::Ui);
    }
    CountdownLogins(LoginsBeforeAskingAgain);
    Proceed();
}

void PushNotificationsView::Proceed() {
    // The screen leaves once, whichever answer comes first.
    if (isAnimatingOut) return;
    isAnimatingOut = true;
    AnimateOutAndSegue(segueToDashboardView);
}

}  // namespace Korvane::Delivery::Views
