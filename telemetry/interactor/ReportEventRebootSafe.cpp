/*
 * Keeps event records in the preferences store and feeds them one at a time to the telemetry
 * router. Report builds and stamps a record and Enqueue appends it; a sign-in starts a repeating
 * tick in which Dequeue takes the head and SendReport passes it on. The store is the only copy of
 * the queue: each operation loads the whole list, changes it and writes it back. Initialize needs
 * the login collaborator to be injected before it runs.
 */
#include "telemetry/interactor/ReportEventRebootSafe.h"

#include <exception>

#include "engine/core/CallbackGuard.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TaggedLog.h"
#include "server/interactor/LoginUser.h"
#include "telemetry/entity/TelemetricDataCodec.h"
#include "telemetry/interactor/ReportEvent.h"
#include "telemetry/interactor/ReportToTelemetry.h"

namespace Korvane::Interactor::Tracking {

namespace {
constexpr Engine::TaggedLog ClassLog{"ReportEventRebootSafe"};
}  // namespace

// Only the preferences are required. The clock falls back to that of the running main loop, and
// the other collaborators may stay null, which each user of them checks.
void ReportEventRebootSafe::Inject(Engine::Resolver& resolve) {
    const Engine::IClock* boundClock = resolve.TryGet<Engine::IClock>();
    if (!boundClock) {
        if (auto* loop = Engine::MainLoop::CurrentOrNull()) boundClock = &loop->Clock();
    }
    preferences = &resolve.Get<Engine::IPreferences>();
    clock = boundClock;
    reportToTelemetry = resolve.TryGet<Telemetry::ReportToTelemetry>();
    loginUser = resolve.TryGet<LoginUser>();
    if (auto* loop = Engine::MainLoop::CurrentOrNull()) scheduler = &loop->GetScheduler();
}

void ReportEventRebootSafe::InjectSenders(Telemetry::ReportToTelemetry* router, LoginUser* login,
                                          Engine::Scheduler* s) {
    reportToTelemetry = router;
    loginUser = login;
    scheduler = s;
}

void ReportEventRebootSafe::Initialize() {
    // Without a login collaborator no flush is started from here, but Report still stores its
    // events.
    if (!loginUser) return;
    loginUser->OnLoggedIn().Subscribe([this](uint32_t) { StartFlushStream(); }).AddTo(subscriptions);
}

void ReportEventRebootSafe::Dispose() {
    // The sign-in subscription could start a new flush, so both it and the running flush have to
    // end here.
    streamFlush.Dispose();
    subscriptions.Dispose();
    life.End();
}

void ReportEventRebootSafe::StartFlushStream() {
    // Ending the old stream first keeps a second sign-in from leaving two streams, which would
    // drain two records a second.
    streamFlush.Dispose();
    if (!scheduler) return;
    streamFlush = scheduler->Every(1.0, [this] { FlushTick(); });
}

void ReportEventRebootSafe::FlushTick() {
    // The record leaves the store before its send starts, so a tick that comes while the send is
    // still open takes the next record and does not send this one twice.
    if (auto record = Dequeue()) SendReport(*record);
}

void ReportEventRebootSafe::SendReport(const TelemetricData& record) {
    if (!reportToTelemetry) return;
    // Find is asked first, so a record without an event name simply has none; the success line
    // then ends in an empty name.
    auto name = record.Find("eventName") ? record.Get("eventName") : std::nullopt;
    // The callback may run after this method has returned, so it holds copies of the record and
    // the name. The guard ties it to this object's life, which Dispose ends.
    reportToTelemetry->Report(record, life.Guard([this, record, name](bool sent) {
        if (sent) {
            ClassLog.Info("Sent successfully " + name.value_or(""));
        } else {
            // Goes through Enqueue and not Report, so the record keeps the times of its first
            // report. With A, B, C stored, a failed A leaves B, C, A.
            Enqueue(record);
        }
    }));
}

void ReportEventRebootSafe::DropUnreadableStore() {
    if (preferences) preferences->DeleteKey(QueueKey);
}

void ReportEventRebootSafe::Inject(Engine::IPreferences& prefs, const Engine::IClock& c) {
    preferences = &prefs;
    clock = &c;
}

void ReportEventRebootSafe::Report(const std::optional<std::string>& eventName,
                                   const std::optional<std::string>& parameterName,
                                   const std::optional<std::string>& parameterValue,
                                   Entity::Telemetry::TelemetryEventType type) {
    Engine::RunGuarded("ReportEventRebootSafe.Report", [&] {
        auto record = ReportEvent::CreateTelemetryEventData(eventName, parameterName, parameterValue, type);
        // Without a clock the event is still queued, only without its two times.
        if (clock) {
            record.Add("timeWhenReported", Entity::LocalNow(*clock));
            record.Add("Time", Entity::LocalNow(*clock));
        }
        Enqueue(record);
    });
}

void ReportEventRebootSafe::Enqueue(const TelemetricData& record) {
    std::string error;
    try {
        auto queue = LoadQueue(&error);
        if (!queue) {
            ClassLog.Error("Cannot Enqueue: " + error);
            DropUnreadableStore();
            // Starts again from an empty list, so that the new record is stored even though the
            // old text was given up.
            queue.emplace();
        }
        queue->push_back(record);
        SaveQueue(*queue);
    } catch (const std::exception& e) {
        ClassLog.Error(std::string("Cannot Enqueue: ") + e.what());
    }
}

std::optional<TelemetricData> ReportEventRebootSafe::Dequeue() {
    std::string error;
    try {
        auto queue = LoadQueue(&error);
        if (!queue) {
            ClassLog.Error("Cannot Dequeue: " + error);
            DropUnreadableStore();
            return std::nullopt;
        }
        if (queue->empty()) return std::nullopt;
        // The head is moved out before the erase, which would otherwise destroy it. The shortened
        // list is saved before the record is returned; if it was the last one, the save deletes
        // the key.
        TelemetricData head = std::move(queue->front());
        queue->erase(queue->begin());
        SaveQueue(*queue);
        return head;
    } catch (const std::exception& e) {
        ClassLog.Error(std::string("Cannot Dequeue: ") + e.what());
        return std::nullopt;
    }
}

std::optional<std::vector<TelemetricData>> ReportEventRebootSafe::LoadQueue(std::string* error) const {
    if (!preferences) {
        if (error) *error = "no preferences store";
        return std::nullopt;
    }
    // A missing key means an empty queue, not an error. Callers depend on the difference, because
    // they delete the store when they get none.
    if (!preferences->HasKey(QueueKey)) return std::vector<TelemetricData>{};
    return TelemetricDataCodec::ReadQueue(preferences->GetString(QueueKey), error);
}

void ReportEventRebootSafe::SaveQueue(const std::vector<TelemetricData>& queue) {
    if (!preferences) return;
    if (queue.empty()) {
        preferences->DeleteKey(QueueKey);
        return;
    }
    std::string text = TelemetricDataCodec::WriteQueue(queue);
    preferences->SetString(QueueKey, text);
    ClassLog.Info("Save queue " + text);
}

}  // namespace Korvane::Interactor::Tracking
