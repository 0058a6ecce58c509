/*
 * Passes bus records on to the analytics wrapper. After injection OnInjected subscribes Report to
 * the bus; Report logs Ui records directly and gives Action records to CallMethodByActionName,
 * which maps the action name to a wrapper operation. Dispose ends the subscription.
 */
#include "telemetry/interactor/ReportToProductAnalytics.h"

#include "telemetry/interactor/AnalyticsWrapper.h"

namespace Korvane::Interactor::Tracking::ProductAnalytics {

using Entity::Telemetry::TelemetryEventType;

void ReportToProductAnalytics::Inject(Engine::Resolver& resolve) {
    reportEvent = &resolve.Get<IReportEvent>();
    analyticsWrapper = &resolve.Get<AnalyticsWrapper>();
}

void ReportToProductAnalytics::Inject(IReportEvent& bus, AnalyticsWrapper& wrapper) {
    reportEvent = &bus;
    analyticsWrapper = &wrapper;
}

void ReportToProductAnalytics::OnInjected() {
    if (!reportEvent) return;
    reportEvent->OnEventReported().Subscribe([this](const TelemetricData& record) { Report(record); })
        .AddTo(disposables);
}

void ReportToProductAnalytics::Dispose() { disposables.Dispose(); }

void ReportToProductAnalytics::Report(const TelemetricData& record) {
    // This check also covers CallMethodByActionName, which uses the wrapper without testing it; a
    // direct caller must have injected one.
    if (!analyticsWrapper) return;
    switch (record.Type) {
        case TelemetryEventType::Ui:
            analyticsWrapper->LogEvent(record.Get("eventName"), record.Get("parameterName"),
                                       record.Get("parameterValue"));
            break;
        case TelemetryEventType::Action:
            CallMethodByActionName(record);
            break;
        // The ignored types are listed by name with no default, so a compiler that checks enum
        // switches can point out a newly added type here.
        case TelemetryEventType::Network:
        case TelemetryEventType::GameState:
        case TelemetryEventType::Correlation:
            break;
    }
}

void ReportToProductAnalytics::CallMethodByActionName(const TelemetricData& record) {
    auto actionName = record.Get("actionName");
    if (!actionName) return;
    // The parameter is read only by the operations that use it, so a record without one logs nothing.
    auto parameter = [&] { return record.Find("actionParameter") ? record.Get("actionParameter") : std::nullopt; };
    const std::string& name = *actionName;
    // These strings are a contract with the code that reports the actions: renaming one on one
    // side only makes the action be ignored without any message.
    if (name == "LogVersionUpdateEvents") {
        analyticsWrapper->LogVersionUpdateEvents();
    } else if (name == "SendStoredEvents") {
        // The action name is plural while the wrapper's method is singular, so the two can't be
        // matched by text.
        analyticsWrapper->SendStoredEvent();
    } else if (name == "StoreEvent") {
        analyticsWrapper->StoreEvent(parameter());
    } else if (name == "LogVersionEventWithBuildNumber") {
        // The argument is fixed; a parameter in the record is not read for this action.
        analyticsWrapper->LogVersionEventWithBuildNumber("AppOpen");
    } else if (name == "UserRegistered") {
        analyticsWrapper->UserRegistered(parameter());
    } else if (name == "LogContestSpecificEvent") {
        analyticsWrapper->LogContestSpecificEvent(parameter());
    } else if (name == "ResetTracking") {
        analyticsWrapper->ResetTracking(parameter());
    }
}

}  // namespace Korvane::Interactor::Tracking::ProductAnalytics
