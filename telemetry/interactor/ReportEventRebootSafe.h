#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/IClock.h"
#include "engine/core/Resolver.h"
#include "engine/prefs/IPreferences.h"
#include "telemetry/entity/TelemetricData.h"
#include "telemetry/interactor/IReportEventRebootSafe.h"

namespace Korvane::Interactor::Tracking {

// Events that must survive a soft reboot or a restart wait in the stored preference "reportQueue" (JSON of
// {"List": [...]}, oldest first; the key is deleted when the queue is empty) until they are sent. A failure to
// store logs "Cannot Enqueue: <reason>" and loses that event; the caller is never told.
class ReportEventRebootSafe : public IReportEventRebootSafe {
public:
    static constexpr const char* QueueKey = "reportQueue";

    void Inject(Engine::Resolver& resolve);
    void Inject(Engine::IPreferences& preferences, const Engine::IClock& clock);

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
    Engine::IPreferences* preferences = nullptr;
    const Engine::IClock* clock = nullptr;
};

}  // namespace Korvane::Interactor::Tracking
