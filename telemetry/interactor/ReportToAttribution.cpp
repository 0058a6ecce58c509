/*
 * Turns four named Action records from the event bus into calls on the attribution sender.
 * OnInjected subscribes, so it has to follow one of the Inject overloads; without a bus it does
 * nothing. Records then pass through Report, which filters by type, to CallMethodByActionName,
 * which picks the call.
 */
#include "telemetry/interactor/ReportToAttribution.h"

#include "telemetry/interactor/SendEventsToAttribution.h"

namespace Korvane::Interactor::Tracking::Attribution {

void ReportToAttribution::Inject(Engine::Resolver& resolve) {
    reportEvent = &resolve.Get<IReportEvent>();
    sendEventsToAttribution = &resolve.Get<SendEventsToAttribution>();
}

void ReportToAttribution::Inject(IReportEvent& bus, SendEventsToAttribution& send) {
    reportEvent = &bus;
    sendEventsToAttribution = &send;
}

void ReportToAttribution::OnInjected() {
    if (!reportEvent) return;
    // The handler holds a plain pointer to this object, so the subscription is kept in disposables
    // for Dispose to end.
    reportEvent->OnEventReported().Subscribe([this](const TelemetricData& record) { Report(record); })
        .AddTo(disposables);
}

void ReportToAttribution::Dispose() { disposables.Dispose(); }

void ReportToAttribution::Report(const TelemetricData& record) {
    // The sender is checked here because CallMethodByActionName uses it unchecked; a direct caller
    // of that method must have injected it.
    if (record.Type == Entity::Telemetry::TelemetryEventType::Action && sendEventsToAttribution) {
        CallMethodByActionName(record);
    }
}

void ReportToAttribution::CallMethodByActionName(const TelemetricData& record) {
    auto actionName = record.Get("actionName");
    if (!actionName) return;
    if (*actionName == "SendJoinButtonClicked") {
        sendEventsToAttribution->SendJoinButtonClicked();
    } else if (*actionName == "OnShowFindingOpponent") {
        sendEventsToAttribution->OnShowFindingOpponent();
    } else if (*actionName == "OnShowEliminated") {
        sendEventsToAttribution->OnShowEliminated();
    } else if (*actionName == "OnShowWon") {
        sendEventsToAttribution->OnShowWon();
    }
}

}  // namespace Korvane::Interactor::Tracking::Attribution
