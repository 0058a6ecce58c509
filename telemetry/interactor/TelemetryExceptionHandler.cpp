/*
 * Listens to the log and forwards errors and exceptions to telemetry. A gateway is injected first,
 * then OnInjected subscribes; without a gateway, entries are ignored.
 */
#include "telemetry/interactor/TelemetryExceptionHandler.h"

#include "telemetry/entity/TelemetryHost.h"

namespace Korvane::Interactor::Tracking::Telemetry {

void TelemetryExceptionHandler::Inject(Engine::Resolver& resolve) {
    telemetry = resolve.TryGet<ITelemetryFunctions>();  // none until the telemetry gateway is bound
}

void TelemetryExceptionHandler::Inject(ITelemetryFunctions& gateway) { telemetry = &gateway; }

void TelemetryExceptionHandler::OnInjected() {
    Engine::Log::OnEntry().Subscribe([this](const Engine::LogEntry& entry) { OnLogEntry(entry); }).AddTo(subscriptions);
}

void TelemetryExceptionHandler::Dispose() { subscriptions.Dispose(); }

void TelemetryExceptionHandler::OnLogEntry(const Engine::LogEntry& entry) {
    // Tracking may itself log an error, which would re-enter this method; the flag breaks that
    // loop.
    if (!telemetry || handling) return;
    if (entry.type != Engine::LogType::Error && entry.type != Engine::LogType::Exception) return;
    const auto& domain = Entity::Telemetry::TelemetryHost::TelemetryDomain();
    // An empty domain must skip this test, since find("") matches at position 0 and would drop
    // every entry.
    if (!domain.empty() && entry.text.find(domain) != std::string::npos) return;
    handling = true;
    // The destructor clears the flag even if TrackException throws; otherwise later entries would
    // be ignored.
    struct EndHandling {
        bool& flag;
        ~EndHandling() { flag = false; }
    } endHandling{handling};
    telemetry->TrackException(entry.text, entry.stack, entry.type == Engine::LogType::Error ? "Error" : "Exception");
}

}  // namespace Korvane::Interactor::Tracking::Telemetry
