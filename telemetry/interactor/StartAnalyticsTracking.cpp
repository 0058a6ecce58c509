/*
 * Requests two named telemetry actions in a fixed order, and does nothing when no reporter was
 * injected.
 */
#include "telemetry/interactor/StartAnalyticsTracking.h"

namespace Korvane::Interactor::Communication {

void StartAnalyticsTracking::Initialize() {
    if (!reportEvent) return;
    reportEvent->ReportAction("SendStoredEvents", std::nullopt);
    reportEvent->ReportAction("LogVersionEventWithBuildNumber", std::nullopt);
}

}  // namespace Korvane::Interactor::Communication
