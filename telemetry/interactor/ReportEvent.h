/*
 * Carries reports from callers to subscribers: the reporting methods take loose strings and a
 * type, and whoever subscribed through OnEventReported receives TelemetricData records.
 * CreateTelemetryEventData is static, so a record can be built without a bus instance and without
 * any subscriber seeing it.
 */
#pragma once
#include "engine/core/Subject.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Interactor::Tracking {

// The event bus: one app-wide instance. It keeps no state besides its subscribers.
class ReportEvent final : public IReportEvent {
public:
    // Hands out the subject as a const Observable, so that callers can subscribe but get no means
    // to emit. The reference is valid only as long as this object.
    const Engine::Observable<TelemetricData>& OnEventReported() const override { return onEventReported; }

    void Report(const std::optional<std::string>& eventName, Entity::Telemetry::TelemetryEventType type) override;
    void Report(const std::optional<std::string>& eventName, const std::optional<std::string>& parameterName,
                const std::optional<std::string>& parameterValue, Entity::Telemetry::TelemetryEventType type) override;
    using IReportEvent::ReportAction;
    // Declaring this override would hide the other ReportAction overloads of the base; the
    // using-declaration above keeps them callable.
    void ReportAction(const std::optional<std::string>& actionName,
                      const std::optional<std::string>& actionParameter) override;
    void ReportCorrelation(const std::optional<std::string>& eventName, const std::optional<std::string>& correlationId,
                           const std::optional<std::string>& parentId, const std::optional<std::string>& timing,
                           const std::optional<std::string>& deviceTime, const std::optional<std::string>& data,
                           Entity::TimeSpan duration, Entity::DateTime time) override;

    // The three-key record of a report, without emitting it (the reboot-safe queue stores these).
    static TelemetricData CreateTelemetryEventData(const std::optional<std::string>& eventName,
                                                   const std::optional<std::string>& parameterName,
                                                   const std::optional<std::string>& parameterValue,
                                                   Entity::Telemetry::TelemetryEventType type);

private:
    // Takes a function that builds the record, not a finished record.
    void Emit(const char* where, const std::function<TelemetricData()>& build);

    Engine::Subject<TelemetricData> onEventReported;
};

}  // namespace Korvane::Interactor::Tracking
