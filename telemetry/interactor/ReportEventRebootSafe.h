#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/IClock.h"
#include "engine/core/Initializable.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resolver.h"
#include "engine/core/Subscription.h"
#include "engine/prefs/IPreferences.h"
#include "telemetry/entity/TelemetricData.h"
#include "telemetry/interactor/IReportEventRebootSafe.h"

namespace Engine {
class Scheduler;
}
namespace Korvane::Interactor {
class LoginUser;
}
namespace Korvane::Interactor::Tracking::Telemetry {
class ReportToTelemetry;
}

namespace Korvane::Interactor::Tracking {

// Events that must survive a soft reboot or a restart wait in the stored preference "reportQueue" (JSON of
// {"List": [...]}, oldest first; the key is deleted when the queue is empty) until they are sent. A failure to
// store logs "Cannot Enqueue: <reason>" and loses that event; the caller is never told. From every sign-in on,
// one record a second (game time) leaves the store for the telemetry router; a failed send puts it back at
// the tail. A stored text that cannot be read is deleted after its error line, so that later events are kept.
class ReportEventRebootSafe : public IReportEventRebootSafe,
                              public Engine::Initializable,
                              public Engine::Disposable {
public:
    static constexpr const char* QueueKey = "reportQueue";

    void Inject(Engine::Resolver& resolve);
    void Inject(Engine::IPreferences& preferences, const Engine::IClock& clock);
    // The senders, for tests that wire them by hand.
    void InjectSenders(Telemetry::ReportToTelemetry* router, LoginUser* login, Engine::Scheduler* scheduler);

    // Subscribes to the sign-ins.
    void Initialize() override;
    // Stops the flush and forgets the sends in flight.
    void Dispose() override;

    // Stops the running flush, if any, and starts a new one: one tick a second, the first a second from now.
    void StartFlushStream();
    // Hands one record to the telemetry router; success logs "Sent successfully <name>", failure enqueues it
    // again at the tail.
    void SendReport(const TelemetricData& record);

    // Builds the three-key record, adds "timeWhenReported" and "Time" (the local time now) and enqueues it.
    void Report(const std::optional<std::string>& eventName, const std::optional<std::string>& parameterName,
                const std::optional<std::string>& parameterValue,
                Entity::Telemetry::TelemetryEventType type) override;

    void Enqueue(const TelemetricData& record);
    // The head record, removed from the store; none when the queue is empty or cannot be read
    // ("Cannot Dequeue: <reason>").
    std::optional<TelemetricData> Dequeue();

    // The stored queue; none (with the reason) when the stored text cannot be read.
    std::optional<std::vector<TelemetricData>> LoadQueue(std::string* error = nullptr) const;
    void SaveQueue(const std::vector<TelemetricData>& queue);

private:
    void FlushTick();
    // Deletes a stored text that cannot be read, after its error line.
    void DropUnreadableStore();

    Engine::IPreferences* preferences = nullptr;
    const Engine::IClock* clock = nullptr;
    Telemetry::ReportToTelemetry* reportToTelemetry = nullptr;
    LoginUser* loginUser = nullptr;
    Engine::Scheduler* scheduler = nullptr;
    Engine::CompositeDisposable subscriptions;
    Engine::Subscription streamFlush;
    Engine::Lifetime life;
};

}  // namespace Korvane::Interactor::Tracking
