#pragma once
#include <string>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Lifetime.h"

namespace Engine {
class IWebAddressOpener;
class Resolver;
class Scheduler;
}  // namespace Engine
namespace Korvane::Interactor::MobileNotifications {
class SchedulePushNotification;
}

namespace Korvane::Interactor::Communication {

// The prize reminder: a local notification 7 minutes after a contest that points the player to the main
// prize's web page, and, when the app was started from it, that page opened in the browser (0.5 s after the
// app-wide container is built). Only an absolute http(s) address is ever opened.
class CreateNotificationToRememberPrizeDetails final : public Engine::Initializable, public Engine::Disposable {
public:
    static constexpr const char* NotificationId = "rememberPrizeDetails";
    static constexpr int SecondsAhead = 420;
    static constexpr double OpenedCheckSeconds = 0.5;
    static constexpr const char* MessagePrefix = "Don\u2019t forget to check out ";

    void Inject(Engine::Resolver& resolve);
    void Setup(MobileNotifications::SchedulePushNotification& schedule, Engine::IWebAddressOpener* opener,
               Engine::Scheduler& timers);
    void Initialize() override;
    void Dispose() override {
        disposables.Dispose();
        life.End();
    }

    void Create(const std::string& url, const std::string& prizeName);

private:
    void OpenIfStartedFromReminder();

    MobileNotifications::SchedulePushNotification* schedulePushNotification = nullptr;
    Engine::IWebAddressOpener* opener = nullptr;
    Engine::Scheduler* timers = nullptr;
    Engine::CompositeDisposable disposables;
    Engine::Lifetime life;
};

}  // namespace Korvane::Interactor::Communication
