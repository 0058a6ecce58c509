#pragma once
#include <optional>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Observable.h"
#include "telemetry/entity/TelemetricData.h"
#include "telemetry/entity/TelemetryEventType.h"

namespace Korvane::Interactor::Tracking {

// The event bus every subsystem reports to. Each report builds one record and emits it at once, inside the
// caller's call, to the current subscribers in subscription order. A report returns nothing and never fails
// towards its caller; absent names or values travel as absent values.
class IReportEvent {
public:
    virtual ~IReportEvent() = default;

    virtual const Engine::Observable<TelemetricData>& OnEventReported() const = 0;

    // {"eventName": eventName, "parameterName": "Event", "parameterValue": eventName}
    virtual void Report(const std::optional<std::string>& eventName, Entity::Telemetry::TelemetryEventType type) = 0;
    // {"eventName", "parameterName", "parameterValue"}
    virtual void Report(const std::optional<std::string>& eventName, const std::optional<std::string>& parameterName,
                        const std::optional<std::string>& parameterValue,
                        Entity::Telemetry::TelemetryEventType type) = 0;
    // {"actionName", "actionParameter"} of type Action.
    virtual void ReportAction(const std::optional<std::string>& actionName,
                              const std::optional<std::string>& actionParameter) = 0;
    // An action without parameter ("SendStoredEvents", "OnShowWon").
    void ReportAction(const std::optional<std::string>& actionName) { ReportAction(actionName, std::nullopt); }
    // {"eventName", "correlationId", "parentId", "timing", "deviceTime", "data", "duration", "time"} of type
    // Correlation.
    virtual void ReportCorrelation(const std::optional<std::string>& eventName,
                                   const std::optional<std::string>& correlationId,
                                   const std::optional<std::string>& parentId,
                                   const std::optional<std::string>& timing,
                                   const std::optional<std::string>& deviceTime,
                                   const std::optional<std::string>& data, Entity::TimeSpan duration,
                                   Entity::DateTime time) = 0;
};

}  // namespace Korvane::Interactor::Tracking
