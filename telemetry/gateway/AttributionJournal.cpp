/*
 * Records attribution calls as JSON lines and reports the results through the callbacks of the
 * current configuration. Write's result chooses between success and failure, and callbacks run
 * before the call returns. Start sets the configuration pointer that TrackEvent consults, and Stop
 * clears it.
 */
#include "telemetry/gateway/AttributionJournal.h"

#include <nlohmann/json.hpp>

#include "engine/core/IsoDateTime.h"
#include "telemetry/entity/TelemetryDeviceId.h"

namespace Korvane::Gateway {

AttributionJournal::AttributionJournal(std::filesystem::path dataFolder, const Engine::IClock& c)
    : journal(dataFolder / "analytics" / "attribution.jsonl"), clock(c) {}

std::string AttributionJournal::Now() const { return Entity::IsoDateTime::FormatUtc(Entity::UtcNow(clock)); }

bool AttributionJournal::Write(const char* operation, const std::string& event) {
    nlohmann::ordered_json line;
    line["time"] = Now();
    line["operation"] = operation;
    line["event"] = event;
    return journal.Append(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

// Only the pointer is kept. A null configuration replaces any earlier one and writes no line.
void AttributionJournal::Start(const Configuration* c) {
    configuration = c;
    if (!configuration) return;
    if (configuration->logDelegate) configuration->logDelegate("Starting in environment " + configuration->environment);
    bool ok = Write("Start", configuration->environment);
    Outcome outcome;
    outcome.Message = ok ? "Session tracked" : "Session not written";
    outcome.Timestamp = Now();
    // Calling an empty std::function throws, so each callback is tested first.
    if (ok && configuration->sessionSuccess) configuration->sessionSuccess(outcome);
    if (!ok && configuration->sessionFailure) configuration->sessionFailure(outcome);
}

void AttributionJournal::Stop() { configuration = nullptr; }

void AttributionJournal::TrackEvent(const std::string& eventToken) {
    bool ok = Write("TrackEvent", eventToken);
    // The line is already written by now; without a configuration there is just nobody to tell.
    if (!configuration) return;
    Outcome outcome;
    outcome.EventToken = eventToken;
    outcome.Timestamp = Now();
    if (ok) {
        outcome.Message = "Event tracked";
        if (configuration->eventSuccess) configuration->eventSuccess(outcome);
    } else {
        outcome.Message = "Event not written";
        outcome.WillRetry = false;
        if (configuration->eventFailure) configuration->eventFailure(outcome);
    }
}

void AttributionJournal::SetDeviceToken(const std::string& pushToken) {
    // The line is written whether or not a configuration is set, and no callback follows.
    Write("SetDeviceToken", Entity::Telemetry::TelemetryDeviceId::Hash(pushToken));
}

}  // namespace Korvane::Gateway
