/*
 * Translates bus records into calls on the telemetry gateway, choosing the call by record type.
 * Records arrive in two ways: from the bus subscription made in OnInjected, which passes no
 * callback, and from direct calls to Report, which may pass one to learn the outcome.
 */
#include "telemetry/interactor/ReportToTelemetry.h"

namespace Korvane::Interactor::Tracking::Telemetry {

using Entity::Telemetry::TelemetryEventType;

void ReportToTelemetry::Inject(Engine::Resolver& resolve) {
    // Until the telemetry gateway is bound, records go nowhere.
    reportEvent = &resolve.Get<IReportEvent>();
    telemetry = resolve.TryGet<ITelemetryFunctions>();
}

void ReportToTelemetry::Inject(IReportEvent& bus, ITelemetryFunctions& gateway) {
    reportEvent = &bus;
    telemetry = &gateway;
}

void ReportToTelemetry::OnInjected() {
    if (!reportEvent) return;
    reportEvent->OnEventReported().Subscribe([this](const TelemetricData& record) { Report(record); })
        .AddTo(subscriptions);
}

void ReportToTelemetry::Dispose() { subscriptions.Dispose(); }

void ReportToTelemetry::Report(const TelemetricData& record, std::function<void(bool)> callback) {
    if (!telemetry) return;
    switch (record.Type) {
        case TelemetryEventType::Ui:
        case TelemetryEventType::Network:
            // Moving the callback is fine because no later step uses it.
            telemetry->TrackEvent(record.Get("eventName"), record.Get("parameterName"), record.Get("parameterValue"),
                                  std::move(callback));
            break;
        case TelemetryEventType::Correlation:
            // Duration and time are read through typed getters, the other fields as optional text.
            telemetry->TrackCorrelation(record.Get("eventName"), record.Get("correlationId"), record.Get("parentId"),
                                        record.Get("timing"), record.Get("deviceTime"), record.Get("data"),
                                        record.GetTimeSpan("duration"), record.GetDateTime("time"));
            break;
        case TelemetryEventType::Action:
            CallMethodByActionName(record);
            break;
        case TelemetryEventType::GameState:
            break;
    }
}

void ReportToTelemetry::CallMethodByActionName(const TelemetricData& record) {
    auto actionName = record.Get("actionName");
    // The name serves as both event name and parameter value: "OnShowWon" is tracked as event
    // "OnShowWon" with "Event" = "OnShowWon". The gateway pointer is not tested here because
    // Report, the only caller, has done so.
    telemetry->TrackEvent(actionName, "Event", actionName, nullptr);
}

}  // namespace Korvane::Interactor::Tracking::Telemetry
