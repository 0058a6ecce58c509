/*
 * Builds one typed record per report and pushes it to the subscribers. The public methods only
 * describe their record in a lambda; Emit runs that lambda and the delivery under a single guard.
 * The record's type decides which keys it carries, so a subscriber has to look at the type before
 * it reads the values.
 */
#include "telemetry/interactor/ReportEvent.h"

#include "engine/core/CallbackGuard.h"

namespace Korvane::Interactor::Tracking {

using Entity::Telemetry::TelemetryEventType;

// Takes a builder instead of a finished record because an argument would be built before the guard
// starts, and a failure there would reach the reporter. The builders capture their arguments by
// reference, so they must run within this call and must not be kept.
void ReportEvent::Emit(const char* where, const std::function<TelemetricData()>& build) {
    // A report never fails towards its reporter: whatever goes wrong is logged and dropped.
    Engine::RunGuarded(where, [&] { onEventReported.OnNext(build()); });
}

// Shared by both Report overloads so that their records have the same three keys. An absent text
// still gets its entry, which lets subscribers rely on the keys being there.
TelemetricData ReportEvent::CreateTelemetryEventData(const std::optional<std::string>& eventName,
                                                     const std::optional<std::string>& parameterName,
                                                     const std::optional<std::string>& parameterValue,
                                                     TelemetryEventType type) {
    return TelemetricData(type, {{"eventName", TelemetricData::Text(eventName)},
                                 {"parameterName", TelemetricData::Text(parameterName)},
                                 {"parameterValue", TelemetricData::Text(parameterValue)}});
}

void ReportEvent::Report(const std::optional<std::string>& eventName, TelemetryEventType type) {
    // The name doubles as the value: "Login" gives eventName "Login", parameterName "Event" and
    // parameterValue "Login". With an absent name the first and last are absent, while
    // parameterName stays "Event".
    Emit("ReportEvent.Report", [&] { return CreateTelemetryEventData(eventName, "Event", eventName, type); });
}

void ReportEvent::Report(const std::optional<std::string>& eventName, const std::optional<std::string>& parameterName,
                         const std::optional<std::string>& parameterValue, TelemetryEventType type) {
    // Uses the same guard label as the shorter overload, so the label alone does not tell which of
    // the two was called.
    Emit("ReportEvent.Report",
         [&] { return CreateTelemetryEventData(eventName, parameterName, parameterValue, type); });
}

void ReportEvent::ReportAction(const std::optional<std::string>& actionName,
                               const std::optional<std::string>& actionParameter) {
    // The type is fixed here and not chosen by the caller, because these two keys belong to Action
    // records. An action without parameter arrives with nullopt and keeps its "actionParameter"
    // entry.
    Emit("ReportEvent.ReportAction", [&] {
        return TelemetricData(TelemetryEventType::Action, {{"actionName", TelemetricData::Text(actionName)},
                                                           {"actionParameter", TelemetricData::Text(actionParameter)}});
    });
}

void ReportEvent::ReportCorrelation(const std::optional<std::string>& eventName,
                                    const std::optional<std::string>& correlationId,
                                    const std::optional<std::string>& parentId,
                                    const std::optional<std::string>& timing,
                                    const std::optional<std::string>& deviceTime,
                                    const std::optional<std::string>& data, Entity::TimeSpan duration,
                                    Entity::DateTime time) {
    // The six texts may each be absent, but duration and time are required and go in as typed
    // values, not as text. A subscriber must therefore read them by their own types, while
    // "deviceTime" is text like the ids. Nothing here compares the times or checks that a parent
    // id is known.
    Emit("ReportEvent.ReportCorrelation", [&] {
        return TelemetricData(TelemetryEventType::Correlation, {{"eventName", TelemetricData::Text(eventName)},
                                                                {"correlationId", TelemetricData::Text(correlationId)},
                                                                {"parentId", TelemetricData::Text(parentId)},
                                                                {"timing", TelemetricData::Text(timing)},
                                                                {"deviceTime", TelemetricData::Text(deviceTime)},
                                                                {"data", TelemetricData::Text(data)},
                                                                {"duration", duration},
                                                                {"time", time}});
    });
}

}  // namespace Korvane::Interactor::Tracking
