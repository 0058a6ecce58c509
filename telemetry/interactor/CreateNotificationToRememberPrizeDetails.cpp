/*
 * Schedules a local notification that carries a prize's web address and, shortly after a later
 * start, opens that address if the app was launched from a notification. The address travels as
 * the notification's data: Create stores it and OpenIfStartedFromReminder reads it back. Setup
 * must come before Initialize, which starts the delayed check.
 */
#include "telemetry/interactor/CreateNotificationToRememberPrizeDetails.h"

#include "engine/core/MainLoop.h"
#include "engine/core/Resolver.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TaggedLog.h"
#include "engine/device/IWebAddressOpener.h"
#include "server/gateway/UrlText.h"
#include "telemetry/interactor/SchedulePushNotification.h"

namespace Korvane::Interactor::Communication {

namespace {
constexpr Engine::TaggedLog ClassLog{"CreateNotificationToRememberPrizeDetails"};
}

void CreateNotificationToRememberPrizeDetails::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<MobileNotifications::SchedulePushNotification>(), resolve.TryGet<Engine::IWebAddressOpener>(),
          Engine::MainLoop::Current().GetScheduler());
}

void CreateNotificationToRememberPrizeDetails::Setup(MobileNotifications::SchedulePushNotification& schedule,
                                                     Engine::IWebAddressOpener* webOpener, Engine::Scheduler& scheduler) {
    schedulePushNotification = &schedule;
    opener = webOpener;
    timers = &scheduler;
}

void CreateNotificationToRememberPrizeDetails::Initialize() {
    // The callback captures this, so the timer is tied to life, which Dispose ends.
    timers->After(OpenedCheckSeconds, [this] { OpenIfStartedFromReminder(); }, Engine::TimeKind::Game, &life);
}

void CreateNotificationToRememberPrizeDetails::Create(const std::string& url, const std::string& prizeName) {
    schedulePushNotification->CreateNotification(NotificationId, SecondsAhead, "", MessagePrefix + prizeName, url);
}

void CreateNotificationToRememberPrizeDetails::OpenIfStartedFromReminder() {
    // The decision rests on the notification's data, not on NotificationId, so another local
    // notification carrying a web address is handled the same way.
    if (!schedulePushNotification->WasAppOpenedFromLocalNotification()) return;
    const auto data = schedulePushNotification->GetDataByAppOpenedFromLocalNotification();
    // A notification's data is stored text: only a whole web address is opened, never a text that merely
    // mentions one.
    if (!data || !Gateway::UrlText::IsAbsoluteHttp(*data)) return;
    ClassLog.Info("App opened from notification with url. It will open the url: " + *data);
    // Without an opener no page appears, but the shown notifications are still cleared below. The
    // early returns above leave them in place.
    if (opener) opener->Open(*data);
    schedulePushNotification->CancelAllShownNotifications();
}

}  // namespace Korvane::Interactor::Communication
